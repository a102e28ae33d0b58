#pragma once

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

// While an exchange that a dialog or a page started waits for the gateway,
// none of its buttons can be pressed, so no second copy starts. A dialog
// also refuses to close while Waiting(), since the answer comes back to it.
class WaitingButtons {
public:
    explicit WaitingButtons(QWidget& owner) : owner_(owner) {}

    bool Waiting() const { return waiting_; }

    // Starts the wait; it ends when the returned function runs.
    std::function<void()> Begin() {
        waiting_ = true;
        for (QPushButton* button : owner_.findChildren<QPushButton*>()) {
            if (!button->isEnabled()) continue;
            button->setEnabled(false);
            disabled_.append(button);
        }
        return [this] {
            for (const QPointer<QPushButton>& button : disabled_) {
                if (button) button->setEnabled(true);
            }
            disabled_.clear();
            waiting_ = false;
        };
    }

private:
    QWidget& owner_;
    bool waiting_ = false;
    QList<QPointer<QPushButton>> disabled_;
};
