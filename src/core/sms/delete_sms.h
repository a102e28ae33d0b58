#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "device/port_state.h"

class Session;

// What the delete-SMS dialog (or `vuvozaz-cli delete-sms`) asks the gateway
// to delete.
struct DeleteSmsForm {
    std::array<bool, kMaxPorts> portTicked{};  // port p at index p - 1
    bool selectAll = false;  // every port; the ticks are ignored then
    QString beginTime;  // as typed: empty or 14 characters
    QString endTime;
    QString phoneNums;  // as typed
    bool receivedBox = false;  // "r" when true, else "s" (the sent box)
};

// The ticked ports ascending, "1,5,32"; empty when none is ticked.
QString BuildPortList(const std::array<bool, kMaxPorts>& ticked);

enum class DeleteSmsOutcome {
    Refused,  // a check failed: nothing was sent
    Failed,   // the post failed or the reply was refused
    NoMatch,  // the gateway found nothing to delete
    Deleted,
};

// Checks the form in the dialog's order, posts one deletesms and returns what
// came of it. A refusal or a failure is told to the operator through the
// session's notifier; the gateway's answer is the caller's to show (the
// window in a message box, the command line on standard output), in the
// words of DeleteSmsAnswer. `ports` is the port status the dialog opened with.
// With the session's exchange queue the post waits there and `done` gets
// the outcome later, on `context`'s thread; without one it runs at once.
using DeleteSmsDone = std::function<void(DeleteSmsOutcome)>;
void DeleteOnDevice(Session& session, QObject* context, const DeleteSmsForm& form,
                    const PortStatus& ports, DeleteSmsDone done);
// The same on the spot, for a session without an exchange queue.
DeleteSmsOutcome DeleteOnDevice(Session& session, const DeleteSmsForm& form,
                                const PortStatus& ports);

// "No Match SMS" or "Delete SMS Succeed!" for the gateway's two answers; an
// empty text for a refusal or a failure, which was told already.
QString DeleteSmsAnswer(DeleteSmsOutcome outcome);
