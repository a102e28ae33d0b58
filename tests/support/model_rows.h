#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// Each row of a list model as the operator reads it: its cells joined by "|".
inline QStringList ModelRows(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}
