#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <functional>

// While an exchange that a dialog started waits for the gateway: none of the
// dialog's buttons can be pressed (so no second copy starts), and the dialog
// cannot be closed, since the answer comes back to it.
class DialogWait {
public:
    explicit DialogWait(QDialog& dialog) : dialog_(dialog) {}

    bool Waiting() const { return waiting_; }

    // Starts the wait; it ends when the returned function runs.
    std::function<void()> Begin() {
        waiting_ = true;
        for (QPushButton* button : dialog_.findChildren<QPushButton*>()) {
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
    QDialog& dialog_;
    bool waiting_ = false;
    QList<QPointer<QPushButton>> disabled_;
};
