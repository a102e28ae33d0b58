/*
 * Checks a composed SMS, posts it as a txsms command and records the task id the gateway answers
 * with. The asynchronous SendComposedSms reports to `done` with the outcome and the id. The
 * blocking one passes no context and returns what `done` received, which it has only once `done`
 * has run.
 */
#include "compose_sms.h"

#include "session.h"
#include "sms/command_exchange.h"
#include "sms/phone_numbers_check.h"
#include "sms/sms_messages.h"
#include "text/decimal_value.h"
#include "text/fixed_text.h"

namespace {

constexpr qsizetype kUcs2MaxLength = 300;
constexpr qsizetype kGsm7MaxLength = 600;

}  // namespace

QString MakePortList(const ComposedSms& sms) {
    // Auto ports are sent as -1. Otherwise the checked ports are joined, as in "1,3,7", giving an
    // empty text when none is checked.
    if (sms.autoPorts) return QStringLiteral("-1");
    QStringList ports;
    for (int port = 1; port <= kMaxPorts; ++port) {
        if (sms.portChecked[size_t(port - 1)]) ports << QString::number(port);
    }
    return ports.join(u',');
}

QString CheckComposedSms(const ComposedSms& sms, const PortStatus& ports) {
    if (MakePortList(sms).isEmpty()) return Text(kSelectPortsMessage);
    if (sms.autoPorts && !ports.AnyUsable()) return Text(kNoUsablePortMessage);
    if (sms.numbersText.isEmpty()) return Text(kEnterNumberMessage);
    if (QString problem = CheckPhoneNumbers(sms.numbersText); !problem.isEmpty()) return problem;
    const bool ucs2 = sms.encoding == SmsEncoding::Ucs2;
    // GSM 7-bit takes 7-bit ASCII only.
    if (!ucs2 && sms.messageText.toUtf8().size() != sms.messageText.size()) return Text(kUseUcs2Message);
    // Lengths count UTF-16 units, so a character outside the BMP counts twice against the limit.
    if (ucs2 && sms.messageText.size() > kUcs2MaxLength) return Text(kUcs2TooLongMessage);
    if (!ucs2 && sms.messageText.size() > kGsm7MaxLength) return Text(kGsm7TooLongMessage);
    if (sms.messageText.isEmpty()) return Text(kEnterMessageMessage);
    return {};
}

long long ReadTaskId(const QString& content) {
    // Digits are read after the first colon, or from the start when there is none, since indexOf
    // gives -1 and +1 makes 0. For example, "id:42;x" gives 42.
    const QStringView rest = QStringView(content).mid(content.indexOf(u':') + 1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9') ++digits;
    return DecimalValue(rest.first(digits));
}

namespace {
// What came of the txsms, told to the operator; the task recorded when it can be.
SendOutcome TakeSent(Session& session, const ComposedSms& sms, const CommandResult& sent, long long& taskId) {
    Notifier& notifier = session.Notify();
    if (!sent.content) {
        // Sending again could send the message twice.
        if (sent.mayHaveArrived) notifier.Notify(Text(kMayHaveReceivedMessage));
        return SendOutcome::Refused;
    }
    taskId = ReadTaskId(*sent.content);
    // An id of kTaskIds or more is reported and left unrecorded; smaller ids reach RecordTask
    // narrowed to int.
    if (taskId > kTaskIds - 1) {
        // The gateway has the message already; sending again would duplicate it.
        notifier.Notify(Text(kTaskIdTooLargeMessage));
        return SendOutcome::NotRecordable;
    }
    session.Tasks().RecordTask(int(taskId), sms.numbersText, sms.messageText, session.Clock(), MakePortList(sms));
    return SendOutcome::Sent;
}
}  // namespace

void SendComposedSms(Session& session, QObject* context, const ComposedSms& sms,
                     const PortStatus& portsAtOpen, SendDone done) {
    if (const QString problem = CheckComposedSms(sms, portsAtOpen); !problem.isEmpty()) {
        session.Notify().Notify(problem);
        // A failed check ends here with no post and a task id of -1.
        return done(SendOutcome::Refused, -1);
    }
    RunCommand(session, context, Text(kSendingSmsWait), Endpoint::TaskHandle,
               requests::TxSms(sms.numbersText, MakePortList(sms), sms.encoding, sms.messageText),
               kSendSmsPostErrorLog, [&session, sms, done = std::move(done)](const CommandResult& sent) {
                   long long taskId = -1;
                   const SendOutcome outcome = TakeSent(session, sms, sent, taskId);
                   done(outcome, taskId);
               });
}

SendOutcome SendComposedSms(Session& session, const ComposedSms& sms, const PortStatus& portsAtOpen,
                            long long* acceptedTaskId) {
    SendOutcome result = SendOutcome::Refused;
    // With no context and no exchange queue, `done` runs before this call returns.
    SendComposedSms(session, nullptr, sms, portsAtOpen, [&](SendOutcome outcome, long long taskId) {
        result = outcome;
        if (acceptedTaskId != nullptr) *acceptedTaskId = taskId;
    });
    return result;
}
