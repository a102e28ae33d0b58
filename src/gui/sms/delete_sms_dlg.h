#pragma once

#include <QDialog>
#include <array>

#include "app/waiting_dialog.h"
#include "device/port_state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class Session;
struct DeleteSmsForm;

// The delete-SMS dialog: deletes the SMS of the gateway's sent or received
// box chosen by ports, phone numbers and a time range. It stays open after
// every answer, with everything as entered, so the operator can correct and
// repeat; "Cancel" closes it.
class DeleteSMS : public WaitingDialog {
    Q_OBJECT

public:
    static constexpr int kFieldMaxLength = 1000;

    explicit DeleteSMS(Session& session, QWidget* parent = nullptr);

private:
    void ToggleSelectAll(bool on);
    void OnDelete();
    DeleteSmsForm Form() const;

    Session& session_;
    // The port states when the dialog opened.
    const PortStatus portsAtOpen_;
    QLineEdit* beginTime_;
    QLineEdit* endTime_;
    QLineEdit* phoneNums_;
    std::array<QCheckBox*, kMaxPorts> portBoxes_{};
    QCheckBox* selectAll_;
    QComboBox* smsBox_;
};
