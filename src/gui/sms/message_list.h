#pragma once

#include <QTableView>
#include <functional>
#include <span>

// The message list of the send-result page and the SMS boxes: whole rows
// selected one at a time, nothing edited in place, one fixed row height.
// `columnWidths` are in pixels, from column 0.
QTableView* MakeMessageList(QAbstractItemModel& model, std::span<const int> columnWidths);

// The selected row, or -1.
int SelectedRow(const QTableView& list);

// Shows "Loading…" over the list until the returned function runs.
std::function<void()> ShowLoading(QTableView& list);

// Runs `show` when the selection changes and at every click in the list,
// also a click on the empty space below the rows, which selects nothing.
void ShowSelectionOnClick(QTableView& list, const std::function<void()>& show);
