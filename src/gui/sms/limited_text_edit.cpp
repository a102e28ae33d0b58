#include "limited_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace {
constexpr int kLineBreakLength = 2;  // CR LF

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

// The length of `text` once it is in the edit, each line break counted as CR LF.
qsizetype TypedLength(QStringView text) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        length += IsLineBreak(text[i]) ? kLineBreakLength : 1;
    }
    return length;
}

// The longest front of `text` that takes at most `room` characters in the
// edit, without splitting a CR LF or a surrogate pair.
QStringView FittingFront(QStringView text, qsizetype room) {
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype units = 1;
        qsizetype length = 1;
        if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') units = 2;
        if (IsLineBreak(text[end])) length = kLineBreakLength;
        if (text[end].isHighSurrogate() && end + 1 < text.size()) units = length = 2;
        if (used + length > room) break;
        used += length;
        end += units;
    }
    return text.first(end);
}
}  // namespace

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {
    // Tab moves on to the next control, as in the other fields.
    setTabChangesFocus(true);
}

QString LimitedTextEdit::TypedText() const {
    // The raw text holds U+2029 between lines and every typed character as it is.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void LimitedTextEdit::SetTypedText(const QString& text) {
    // The document turns CR LF (and a lone CR or LF) into a line break.
    setPlainText(text);
}

qsizetype LimitedTextEdit::Room() const {
    const QString selected = textCursor().selectedText();
    const qsizetype length = document()->characterCount() - 1 + document()->blockCount() - 1;
    return maxLength_ - (length - TypedLength(selected));
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    // Keys that insert text count against the limit; moving and deleting never do.
    const bool inserts = !event->text().isEmpty() && event->text().at(0).isPrint();
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReadOnly()) return QPlainTextEdit::keyPressEvent(event);
    if (inserts && Room() <= 0) return;
    if (lineBreak) {
        if (Room() < kLineBreakLength) return;
        // Shift+Enter too starts a new line (not a U+2028 inside the line),
        // so that every line break reads as CR LF.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        return QPlainTextEdit::keyPressEvent(&plain);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    const QString text = source->text();
    const QStringView front = FittingFront(text, Room());
    if (!front.isEmpty()) insertPlainText(front.toString());
}
