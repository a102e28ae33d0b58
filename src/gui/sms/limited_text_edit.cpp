#include "limited_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {
    // Tab moves on to the next control, as in the other fields.
    setTabChangesFocus(true);
}

qsizetype LimitedTextEdit::Room() const {
    const qsizetype selected = textCursor().selectedText().size();
    return maxLength_ - (document()->characterCount() - 1 - selected);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    // Keys that insert text count against the limit; moving and deleting never do.
    const bool inserts = !event->text().isEmpty() && event->text().at(0).isPrint();
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((inserts || lineBreak) && Room() <= 0) return;
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    const qsizetype room = Room();
    if (room > 0) insertPlainText(source->text().left(room));
}
