#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

// Stands in for the operator at every modal dialog the window layer runs while
// it lives. Each dialog's caption is recorded; the dialog goes to the next
// queued answer or, with none left, is closed as by its close box.
class DialogOperator {
public:
    using Answer = std::function<void(QDialog&)>;

    DialogOperator();
    ~DialogOperator();
    DialogOperator(const DialogOperator&) = delete;
    DialogOperator& operator=(const DialogOperator&) = delete;

    void Queue(Answer answer) { answers_.push_back(std::move(answer)); }
    const QStringList& Captions() const { return captions_; }

private:
    std::deque<Answer> answers_;
    QStringList captions_;
};

// What the operator does in a window: type into the edit with that label
// (replacing its text; a null text leaves it alone), click a button.
void TypeInto(QWidget& root, const QString& label, const QString& text);
void ClickButton(QWidget& root, const QString& caption);

// Clicks the button with that caption.
DialogOperator::Answer Click(const QString& caption);

// Types into "system set" the fields given (a null text leaves that field as
// it opened), then clicks `button`.
DialogOperator::Answer AnswerSystemSet(const QString& serverIp, const QString& userName,
                                       const QString& password,
                                       const QString& button = QStringLiteral("OK"));
