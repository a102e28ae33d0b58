#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// How the commands print the rows of a list (the send-result list, the SMS
// boxes, the USSD box), top first, to standard output as they go: an aligned
// table under a header line, or one line of compact JSON; either ends in a
// line break. Rows are asked for one at a time and never held, so that
// printing a list of any size takes little memory.

// The text of column `column` (counted after "num") of the row in hand,
// valid until the next call; `room` may hold it.
using CellText = std::function<QStringView(int column, QString& room)>;
using RowVisitor = std::function<void(const CellText&)>;

// A list's rows as printed: the names of the columns after "num", the num of
// the first row (each next row's is one more), and a walk that hands each
// row, top first, to a visitor. The table walks the rows twice: once for the
// column widths, once to print. The last column holds the message and ends
// the line unpadded. In the table, line breaks and backslashes are written
// as \r, \n and \\, so that every row keeps to one line.
struct PrintedRows {
    QStringList columns;
    int firstNum = 0;
    std::function<void(const RowVisitor&)> walk;
};

void PrintRowTable(const PrintedRows& printed);

// Whether the JSON objects start with "num", as a number.
enum class JsonNum { Omitted, Included };

// An array of objects with one text member per column, named after it.
void PrintRowJson(const PrintedRows& printed, JsonNum num);

struct GlobalOptions;
// The table, or the JSON with --json.
void PrintRows(const GlobalOptions& options, const PrintedRows& printed, JsonNum num);
