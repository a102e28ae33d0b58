#include "message_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "window_texts.h"

namespace {
// Reports every mouse release on the object it watches.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QObject* watched, std::function<void()> onClick)
        : QObject(watched), onClick_(std::move(onClick)) {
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

QTableView* MakeMessageList(QAbstractItemModel& model, std::span<const int> columnWidths) {
    auto* view = new QTableView;
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // One fixed height for every row keeps long lists cheap to lay out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int columns = std::min(model.columnCount(), int(columnWidths.size()));
    for (int column = 0; column < columns; ++column)
        view->setColumnWidth(column, columnWidths[size_t(column)]);
    return view;
}

int SelectedRow(const QTableView& list) {
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ShowSelectionOnClick(QTableView& list, const std::function<void()>& show) {
    QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, &list, show);
    new ClickWatcher(list.viewport(), show);
}

std::function<void()> ShowLoading(QTableView& list) {
    auto* note = new QLabel(Text(kLoadingNote));
    auto* layout = new QVBoxLayout(list.viewport());
    layout->addWidget(note, 0, Qt::AlignCenter);
    return [layout = QPointer<QVBoxLayout>(layout), note = QPointer<QLabel>(note)] {
        delete note;
        delete layout;
    };
}
