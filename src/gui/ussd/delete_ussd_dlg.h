#pragma once

#include <QDialog>

#include "app/waiting_dialog.h"

#include "device/port_state.h"
#include "sms/port_boxes.h"

class QCheckBox;
class Session;

// The delete-USSD dialog: deletes every USSD record of the ticked ports (or
// of all ports) on the gateway. It stays open after every answer, with the
// boxes as ticked, so the operator can delete again; "Cancel" closes it.
class DeleteUSSD : public WaitingDialog {
    Q_OBJECT

public:
    explicit DeleteUSSD(Session& session, QWidget* parent = nullptr);

private:
    void ToggleSelectAll(bool on);
    void OnDelete();

    Session& session_;
    // The port states when the dialog opened.
    const PortStatus portsAtOpen_;
    PortBoxes portBoxes_{};
    QCheckBox* selectAll_;
};
