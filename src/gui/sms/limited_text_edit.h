#pragma once

#include <QPlainTextEdit>

// A multi-line edit whose typing and pasting stop at a number of characters;
// Enter inserts a line break. Its text is read and set as the operator's text:
// every line break is CR LF and counts as two characters, every other
// character stands as it is. Text set by the program is taken whole, so a
// prefill or an import may go beyond the limit.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

    // The text as typed, line breaks as CR LF. (toPlainText() would give LF
    // and turn no-break spaces and U+2028 into other characters.)
    QString TypedText() const;
    // Shows `text`, its CR LF pairs as line breaks.
    void SetTypedText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still come in, replacing the selection.
    qsizetype Room() const;

    const int maxLength_;
};
