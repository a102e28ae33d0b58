#pragma once

#include <QDialog>

#include "app/waiting_buttons.h"

class LimitedTextEdit;
class QComboBox;
class Session;

// The USSD dialog "SendUSSD": "send" posts the USSD text on the chosen port,
// "recv" reads the answer that came back on it into the answer edit. Both
// leave the dialog open; "Cancel" closes it. The port chosen is the
// session's, kept across openings; choosing another one clears the answer.
class ToSendUSSD : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTextMaxLength = 10240;

    explicit ToSendUSSD(Session& session, QWidget* parent = nullptr);

    // Escape, the close box and "Cancel" do nothing while an exchange waits.
    void reject() override;

private:
    void SelectPort();
    void SendUssd();
    void ReceiveReply();

    Session& session_;
    LimitedTextEdit* answer_;
    LimitedTextEdit* text_;
    QComboBox* port_;
    WaitingButtons wait_;
};
