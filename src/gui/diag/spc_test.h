#pragma once

#include <QDialog>

#include "app/waiting_buttons.h"

class LimitedTextEdit;
class Session;

// "test": the API test console. Posts the event text to the URL text exactly
// as typed and shows the raw reply in "test result"; it stays open after
// every send, so events can be sent one after another; "Cancel" closes it.
class SpcTest : public QDialog {
    Q_OBJECT

public:
    static constexpr int kUrlMaxLength = 500;
    static constexpr int kEventMaxLength = 5000;

    explicit SpcTest(Session& session, QWidget* parent = nullptr);

    // Escape, the close box and "Cancel" do nothing while a post waits.
    void reject() override;

private:
    void OnOk();

    Session& session_;
    LimitedTextEdit* testUrl_;
    LimitedTextEdit* testEvent_;
    WaitingButtons wait_;
};
