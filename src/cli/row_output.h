#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// How the commands print the rows of a list (the send-result list, the SMS
// boxes), top first: an aligned table under a header line, or one line of
// compact JSON. Neither ends in a line break.

// A list's rows as printed: the names of the columns after "num" and, for each
// row, its texts in that order. "num" is the row's position in the list. The
// last column holds the message and ends the line unpadded. In the table, line
// breaks and backslashes are written as \r, \n and \\, so that every row
// keeps to one line.
struct PrintedRows {
    QStringList columns;
    int firstNum = 0;
    std::vector<QStringList> rows;
};

QString RowTable(const PrintedRows& printed);

// Whether the JSON objects start with "num", as a number.
enum class JsonNum { Omitted, Included };

// An array of objects with one text member per column, named after it.
QString RowJson(const PrintedRows& printed, JsonNum num);
