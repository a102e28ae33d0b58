#pragma once

#include <QTableView>
#include <functional>

// The message list of the pages and the port list: whole rows selected one
// at a time, nothing edited in place, one fixed row height, a cell of several
// lines shown by its first line, tones in colour, the whole text of a cut
// cell as its tooltip, and Tab leaving the list.
QTableView* MakeMessageList(QAbstractItemModel& model);

// The selected row as the list shows it, or -1.
int SelectedLine(const QTableView& list);
// The selected row in the model under the list (through its filter), or -1.
int SelectedRow(const QTableView& list);
// Selects the row the list shows at `line`, if there is one.
void SelectLine(QTableView& list, int line);

// Shows "Loading…" over the list until the returned function runs.
std::function<void()> ShowLoading(QTableView& list);

// Runs `show` when the selection changes and at every click in the list,
// also a click on the empty space below the rows, which selects nothing.
void ShowSelectionOnClick(QTableView& list, const std::function<void()>& show);
