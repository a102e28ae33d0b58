#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <array>

#include "device/port_state.h"

class Session;

// What the delete-USSD dialog (or `vuvozaz-cli delete-ussd`) asks the
// gateway to delete: every USSD record of the ticked ports, or of all ports.
struct DeleteUssdForm {
    std::array<bool, kMaxPorts> portTicked{};  // port p at index p - 1
    bool selectAll = false;  // every port; the ticks are ignored then
};

enum class DeleteUssdOutcome {
    Refused,         // no usable port for "Select_all": nothing was sent
    Failed,          // the post failed or the reply was refused
    NoUssdFunction,  // the gateway's ports do not support USSD
    Deleted,
};

// Posts one deleteussd for the form and returns what came of it. A refusal or
// a failure is told to the operator through the session's notifier; the
// gateway's answer is the caller's to show, in the words of DeleteUssdAnswer.
// No port ticked is not refused: the port list goes out empty and the gateway
// decides. `ports` is the port status the dialog opened with.
// With the session's exchange queue the post waits there and `done` gets
// the outcome later, on `context`'s thread; without one it runs at once.
using DeleteUssdDone = std::function<void(DeleteUssdOutcome)>;
void DeleteOnDevice(Session& session, QObject* context, const DeleteUssdForm& form,
                    const PortStatus& ports, DeleteUssdDone done);
// The same on the spot, for a session without an exchange queue.
DeleteUssdOutcome DeleteOnDevice(Session& session, const DeleteUssdForm& form,
                                 const PortStatus& ports);

// "No USSD Function" or "Delete USSD Succeed!" for the gateway's two answers;
// an empty text for a refusal or a failure, which was told already.
QString DeleteUssdAnswer(DeleteUssdOutcome outcome);
