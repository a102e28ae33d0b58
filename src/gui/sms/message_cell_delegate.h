#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "lists/list_roles.h"

// How the window's lists show a cell: a text of several lines as its first
// line and "…" (rows keep one height), a cell the model gives a tone in that
// tone's colour, and the whole text as a tooltip wherever the cell shows less.
class MessageCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // Public, so that what a cell shows (its text, its colours) can be read.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // Whether the cell shows less than its whole text: a first line only, or cut short.
    bool ShowsPart(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// The text colour of `tone` on `palette`, readable on a light or a dark base;
// plain text keeps the palette's own.
QColor ToneColor(RowTone tone, const QPalette& palette);
