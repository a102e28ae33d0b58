#pragma once

#include <QPlainTextEdit>

// A multi-line edit whose typing and pasting stop at a number of characters;
// Enter inserts a line break. Text set by the program is taken whole, so a
// prefill or an import may go beyond the limit.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still come in, replacing the selection.
    qsizetype Room() const;

    const int maxLength_;
};
