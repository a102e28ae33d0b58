#pragma once

#include <QDialog>

#include "app/waiting_dialog.h"

class LimitedTextEdit;
class QComboBox;
class Session;

// The USSD dialog "SendUSSD": "send" posts the USSD text on the chosen port,
// "recv" reads the answer that came back on it into the answer edit. Both
// leave the dialog open; "Cancel" closes it. The port chosen is the
// session's, kept across openings; choosing another one clears the answer.
class ToSendUSSD : public WaitingDialog {
    Q_OBJECT

public:
    static constexpr int kTextMaxLength = 10240;

    explicit ToSendUSSD(Session& session, QWidget* parent = nullptr);

private:
    void SelectPort();
    void SendUssd();
    void ReceiveReply();

    Session& session_;
    LimitedTextEdit* answer_;
    LimitedTextEdit* text_;
    QComboBox* port_;
};
