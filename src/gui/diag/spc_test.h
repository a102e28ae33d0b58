#pragma once

#include <QDialog>

#include "app/waiting_dialog.h"

class LimitedTextEdit;
class Session;

// "test": the API test console. Posts the event text to the URL text exactly
// as typed and shows the raw reply in "test result"; it stays open after
// every send, so events can be sent one after another; "Cancel" closes it.
class SpcTest : public WaitingDialog {
    Q_OBJECT

public:
    static constexpr int kUrlMaxLength = 500;
    static constexpr int kEventMaxLength = 5000;

    explicit SpcTest(Session& session, QWidget* parent = nullptr);

private:
    void OnOk();

    Session& session_;
    LimitedTextEdit* testUrl_;
    LimitedTextEdit* testEvent_;
};
