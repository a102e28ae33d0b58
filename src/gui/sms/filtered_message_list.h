#pragma once

#include <QObject>
#include <vector>

#include "column_fit.h"

class FilteredList;
class ListFacets;
class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;
class Session;

// A page's message list under its filter field: what the operator types
// there narrows the list, as it is typed, to the rows holding the text, and
// a note beside the field says how many ticked rows that hides. The list's
// context menu exports the rows shown. SelectedRow of the list gives the
// model's row, whatever the filter shows.
class FilteredMessageList : public QObject {
    Q_OBJECT

public:
    // `model` must also be `facets`; both outlive the list, made for `page`.
    FilteredMessageList(QAbstractItemModel& model, const ListFacets& facets, std::vector<ColumnRoom> rooms,
                        Session& session, QWidget& page);

    QTableView* View() const { return view_; }
    // The filter field, its note and the list under them, for the page's layout.
    QWidget* Block() const { return block_; }
    // Selects the model's row `row` and scrolls to it, first emptying the
    // filter when it hides the row.
    void ShowRow(int row);

private:
    void ShowHiddenTicked(int count);

    FilteredList* shown_;
    QWidget* block_;
    QLineEdit* filter_;
    QLabel* hiddenTicked_;
    QTableView* view_;
};
