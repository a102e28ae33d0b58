#pragma once

#include <QDialog>

#include "app/waiting_buttons.h"

// A dialog whose buttons start exchanges: while one waits, its buttons are
// disabled and it refuses to close (Escape, the close box, "Cancel"), since
// the answer comes back to it.
class WaitingDialog : public QDialog {
public:
    explicit WaitingDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    void reject() override {
        if (!wait_.Waiting()) QDialog::reject();
    }

protected:
    WaitingButtons& Wait() { return wait_; }

private:
    WaitingButtons wait_{*this};
};
