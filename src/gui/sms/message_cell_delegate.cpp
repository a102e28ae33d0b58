/*
 * Draws cells of the message lists. displayText cuts a text of several lines to its first line
 * plus an ellipsis, initStyleOption colours the text by the row's tone role, and helpEvent shows
 * the whole text as a tooltip. ShowsPart decides when that tooltip is needed, by comparing the
 * shown text with the model's and its width with the room the style gives it. ToneColor picks each
 * tone's colour for a light or a dark base.
 */
#include "message_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include "text/unit_scan.h"

namespace {
// The whole text of a cell as a tooltip shows it: line breaks as the label
// breaks lines, and never read as markup.
QString ToolTipText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Text that Qt might read as markup is escaped with its whitespace kept; any other text goes
    // through as it is.
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpacePre) : plain;
}

bool DarkBase(const QPalette& palette) {
    // Lightness runs from 0 to 255, so a base below 128 counts as dark.
    return palette.color(QPalette::Base).lightness() < 128;
}
}  // namespace

QColor ToneColor(RowTone tone, const QPalette& palette) {
    // Each reads at a contrast of about 5:1 or more on white and on a dark grey base.
    const bool dark = DarkBase(palette);
    switch (tone) {
        case RowTone::Warning: return dark ? QColor(0xF0, 0xB4, 0x29) : QColor(0x94, 0x62, 0x00);
        case RowTone::Alarm: return dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0x39, 0x2B);
        case RowTone::Muted: return dark ? QColor(0x9A, 0x9A, 0x9A) : QColor(0x6E, 0x6E, 0x6E);
        case RowTone::Plain: break;
    }
    return palette.color(QPalette::Text);
}

QString MessageCellDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();
        // Finds the first CR or LF: "Hi\r\nthere" gives 2 and shows as "Hi…".
        const qsizetype lineEnd = IndexOfAnyOf(text, u'\r', u'\n', u'\n');
        if (lineEnd >= 0) return text.left(lineEnd) + u'\u2026';
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void MessageCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant tone = index.data(kToneRole);
    // A cell with no tone keeps the palette's own text colour.
    if (tone.isValid())
        option->palette.setColor(QPalette::Text, ToneColor(RowTone(tone.toInt()), option->palette));
}

bool MessageCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    // A tooltip the model supplies itself is left to the base class.
    if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid() &&
        ShowsPart(option, index)) {
        QToolTip::showText(event->globalPos(), ToolTipText(index.data(Qt::DisplayRole).toString()),
                           view->viewport(), option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool MessageCellDelegate::ShowsPart(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    // A shown text that differs from the model's was cut at its first line break.
    if (shown.text != index.data(Qt::DisplayRole).toString()) return true;
    // The room the style gives the text: the text rectangle less a margin on each side.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return shown.fontMetrics.horizontalAdvance(shown.text) > textRect.width() - 2 * margin;
}
