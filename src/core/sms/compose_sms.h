#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "api/requests.h"
#include "device/port_state.h"

class Session;

// What the compose dialog (or `vuvozaz-cli send`) hands over to be sent.
struct ComposedSms {
    QString numbersText;  // as typed: commas, blanks, "+" and line feeds kept
    QString messageText;
    bool autoPorts = false;
    std::array<bool, kMaxPorts> portChecked{};  // port p at index p - 1
    SmsEncoding encoding = SmsEncoding::Gsm7Bit;
};

// "-1" with auto ports, else the checked ports ascending, "1,3,17"; empty if none.
QString MakePortList(const ComposedSms& sms);

// The first check the message fails, in the dialog's order, or an empty text.
// `ports` tells which ports are usable.
QString CheckComposedSms(const ComposedSms& sms, const PortStatus& ports);

enum class SendOutcome {
    Refused,         // a check, the post or the reply failed: the dialog stays open
    Sent,            // accepted and recorded
    NotRecordable,   // accepted, but its task id has no row in the send-task table
};

// Checks, posts txsms, reads the task id and records the task, telling the
// operator through the session's notifier at the first failure (and, when
// no reply came to a request that went out, that the gateway may have the
// message). Which ports are usable comes from `portsAtOpen`, the states the
// dialog opened with: the same ports its boxes offered, whatever a poll said
// since. `done` gets the outcome and the task id the gateway gave (-1 when
// none): later, on `context`'s thread, when the session has an exchange
// queue; at once otherwise.
using SendDone = std::function<void(SendOutcome outcome, long long taskId)>;
void SendComposedSms(Session& session, QObject* context, const ComposedSms& sms,
                     const PortStatus& portsAtOpen, SendDone done);
// The same on the spot, for a session without an exchange queue.
SendOutcome SendComposedSms(Session& session, const ComposedSms& sms, const PortStatus& portsAtOpen,
                            long long* taskId = nullptr);

// The task id of a txsms reply's content: the leading digits after its first ":".
long long ReadTaskId(const QString& content);
