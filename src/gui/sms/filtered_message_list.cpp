/*
 * Puts a filter field, a note about hidden ticked rows and a message list into one block widget on
 * the page. The list shows a FilteredList proxy over the model: typing sets the proxy's filter,
 * and the proxy's count of ticked rows it hides drives the note. Column widths and the export menu
 * are set up on the list as well.
 */
#include "filtered_message_list.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/label_for.h"
#include "list_export_menu.h"
#include "lists/filtered_list.h"
#include "message_list.h"
#include "window_texts.h"

FilteredMessageList::FilteredMessageList(QAbstractItemModel& model, const ListFacets& facets,
                                         std::vector<ColumnRoom> rooms, Session& session, QWidget& page)
    : QObject(&page),
      shown_(new FilteredList(model, facets, this)),
      block_(new QWidget(&page)),
      filter_(new QLineEdit),
      hiddenTicked_(new QLabel),
      view_(MakeMessageList(*shown_)) {
    filter_->setPlaceholderText(Text(kFilterPlaceholder));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, shown_, &FilteredList::SetFilter);
    // The note stays hidden until the proxy reports a count above zero.
    hiddenTicked_->hide();
    connect(shown_, &FilteredList::HiddenTickedChanged, this, &FilteredMessageList::ShowHiddenTicked);

    auto* row = new QHBoxLayout;
    row->addWidget(LabelFor(kFilterLabel, filter_));
    row->addWidget(filter_, 1);
    row->addWidget(hiddenTicked_);
    // The field comes first, so that Tab goes from it to the list.
    auto* rows = new QVBoxLayout(block_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(row);
    rows->addWidget(view_, 1);

    // Measured on the model's own first rows: what the filter shows changes as the operator types.
    FitColumnsToRows(*view_, model, std::move(rooms));
    AddExportMenu(*view_, facets, session);
}

void FilteredMessageList::ShowHiddenTicked(int count) {
    // A count of 1 takes the singular text, and any other count takes the plural one: 3 fills in
    // "3".
    hiddenTicked_->setText(count == 1 ? Text(kHiddenTickedRow) : Text(kHiddenTickedRows).arg(count));
    hiddenTicked_->setVisible(count > 0);
}

void FilteredMessageList::ShowRow(int row) {
    const QModelIndex source = shown_->sourceModel()->index(row, 0);
    // A row the filter hides maps to an invalid index. Clearing the filter shows every row, so the
    // row is mapped again after that.
    if (!shown_->mapFromSource(source).isValid()) filter_->clear();
    const QModelIndex shownRow = shown_->mapFromSource(source);
    if (!shownRow.isValid()) return;
    view_->selectionModel()->select(shownRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(shownRow);
}
