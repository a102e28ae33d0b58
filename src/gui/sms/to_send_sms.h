#pragma once

#include <QDialog>
#include <array>

#include "api/requests.h"
#include "app/waiting_dialog.h"
#include "device/port_state.h"

class LimitedTextEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class Session;
struct ComposedSms;

// The compose-SMS dialog: up to 50 numbers, the ports (or "auto ports"), the
// encoding and the message, with the message's length in characters and SMS
// under it. OK sends and closes once the gateway took the task; any refusal
// keeps the dialog open with everything as entered.
class ToSendSMS : public WaitingDialog {
    Q_OBJECT

public:
    static constexpr int kNumbersMaxLength = 1000;
    static constexpr int kMessageMaxLength = 650;

    explicit ToSendSMS(Session& session, QWidget* parent = nullptr);

    // Prefills, set by the openers before the dialog runs: a reply sets the
    // number, a forward the message.
    void SetNumbersText(const QString& text);
    void SetMessageText(const QString& text);
    QString NumbersText() const;
    QString MessageText() const;

private:
    QGroupBox* MakePortBoxes();
    void OnAutoPorts(bool on);
    void OnImport();
    void OnOk();
    void OnUseUcs2();
    // The counter, and what GSM-7bit cannot carry with the switch to UCS2.
    void ShowLength();
    SmsEncoding Encoding() const;
    ComposedSms Composed() const;

    Session& session_;
    // Whether each port could be chosen when the dialog opened.
    const PortStatus portsAtOpen_;
    LimitedTextEdit* numbers_;
    QCheckBox* autoPorts_;
    QComboBox* encoding_;
    std::array<QCheckBox*, kMaxPorts> portBoxes_{};
    LimitedTextEdit* message_;
    QLabel* length_;
    QLabel* needUcs2_;
    QPushButton* useUcs2_;
};
