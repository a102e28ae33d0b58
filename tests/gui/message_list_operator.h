#pragma once

#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "model_rows.h"

// What the operator does with, and reads from, the message list of a page.

// Each row as its cells joined by "|".
inline QStringList ListRows(const QTableView& list) { return ModelRows(*list.model()); }

inline void ClickRow(QTableView& list, int row) {
    const QRect cell = list.visualRect(list.model()->index(row, 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

// Clicks the empty space below the rows, which selects nothing.
inline void ClickBelowTheRows(QTableView& list) {
    const QPoint below(20, list.viewport()->height() - 5);
    QVERIFY(!list.indexAt(below).isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
}

// Clicks the check box at the start of the row.
inline void TickRow(QTableView& list, int row) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualRect(list.model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
}
