#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

#include "lists/list_columns.h"

// A list's rows as the command line prints them and the window exports
// them, top first. Rows are asked for one at a time and never held, so that
// writing a list of any size takes little memory.

// The text of column `column` (counted after "num") of the row in hand,
// valid until the next call; `room` may hold it.
using CellText = std::function<QStringView(int column, QString& room)>;
// Each row's num and its cells.
using RowVisitor = std::function<void(int num, const CellText&)>;

// The names of the columns after "num", whether JSON and CSV rows start with
// the num, and a walk that hands each row, top first, to a visitor.
struct PrintedRows {
    QStringList columns;
    JsonNum num = JsonNum::Omitted;
    std::function<void(const RowVisitor&)> walk;
};

// The names of `columns`, for PrintedRows.
QStringList ColumnNames(const ListColumns& columns);

// Where written rows go, as UTF-8 a chunk at a time (never ending inside a
// character); false when the bytes could not be written, which ends the
// writing.
using Utf8Sink = std::function<bool(QByteArrayView)>;

// An aligned table under a header line, every row headed by its num. The
// rows are walked twice: once for the column widths, once to write. The last
// column ends the line unpadded. Line breaks and backslashes are written as
// \r, \n and \\, and other control characters as \xNN, so that every row
// keeps to one line and no text can drive a terminal.
bool WriteRowTable(const PrintedRows& rows, const Utf8Sink& sink);

// One line of compact JSON: an array of objects with one text member per
// column, named after it, after "num" as a number when the rows have it.
bool WriteRowJson(const PrintedRows& rows, const Utf8Sink& sink);

// CSV: a header row of the names, then one record per row, each line ended
// by CR LF; a field holding a comma, a quote or a line break is quoted, its
// quotes doubled. Texts are written whole.
bool WriteRowCsv(const PrintedRows& rows, const Utf8Sink& sink);
