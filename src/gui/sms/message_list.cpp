/*
 * Creates and drives the message list views. MakeMessageList sets up a read-only table with
 * single-row selection and MessageCellDelegate, and the helpers read or set its selection either
 * in the view's own rows or, through a proxy, in the source model's rows. ShowSelectionOnClick
 * calls back on every selection change and every mouse release. ShowLoading lays a centred note
 * over the list until the function it returns is called.
 */
#include "message_list.h"

#include <QAbstractProxyModel>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "message_cell_delegate.h"
#include "window_texts.h"

namespace {
// Reports every mouse release on the object it watches.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject* watched, std::function<void()> onClick)
        : QObject(watched), onClick_(std::move(onClick)) {
        // As a child of the watched object, the watcher is deleted along with it.
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) onClick_();
        return false;
    }

private:
    const std::function<void()> onClick_;
};
}  // namespace

QTableView* MakeMessageList(QAbstractItemModel& model) {
    auto* view = new QTableView;
    view->setModel(&model);
    view->setItemDelegate(new MessageCellDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the next control, as from any other.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // One fixed height for every row keeps long lists cheap to lay out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels over the font height leave space above and below the text of each row.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

int SelectedLine(const QTableView& list) {
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    // This is the row in the view's own model, which under a filter differs from the source row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

int SelectedRow(const QTableView& list) {
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(list.model());
    return filter ? filter->mapToSource(rows.first()).row() : rows.first().row();
}

void SelectLine(QTableView& list, int line) {
    // An out-of-range line, -1 among them, leaves the selection as it is.
    if (line < 0 || line >= list.model()->rowCount()) return;
    list.selectionModel()->select(list.model()->index(line, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ShowSelectionOnClick(QTableView& list, const std::function<void()>& show) {
    QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, &list, show);
    // A click on the row already selected changes no selection, so the mouse release calls show as
    // well; a click that does change it calls show twice.
    new ClickWatcher(list.viewport(), show);
}

std::function<void()> ShowLoading(QTableView& list) {
    auto* note = new QLabel(Text(kLoadingNote));
    auto* layout = new QVBoxLayout(list.viewport());
    layout->addWidget(note, 0, Qt::AlignCenter);
    // The QPointers become null if the viewport has already deleted the note or layout, so a later
    // call deletes nothing twice.
    return [layout = QPointer<QVBoxLayout>(layout), note = QPointer<QLabel>(note)] {
        delete note;
        delete layout;
    };
}
