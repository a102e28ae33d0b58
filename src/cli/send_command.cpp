#include "send_command.h"

#include "api/json_escape.h"
#include "cli_session.h"
#include "port_states.h"
#include "send_arguments.h"
#include "send_result_output.h"
#include "sms/send_result_box.h"
#include "sms/sms_length.h"
#include "sms/sms_messages.h"
#include "task_wait.h"

namespace {

// The dialog's checks and, when they pass, what a send would post, counted
// as a phone counts it.
int DryRun(const GlobalOptions& options, Session& session, const ComposedSms& sms) {
    if (const QString problem = CheckComposedSms(sms, session.Ports()); !problem.isEmpty()) {
        session.Notify().Notify(problem);
        return kExitFailed;
    }
    const SmsLength length = CountSms(sms.messageText, sms.encoding);
    const QString ports = MakePortList(sms);
    const QString encoding = EncodingName(sms.encoding);
    if (options.json) {
        PrintOut(QStringLiteral("{\"numbers\":\"%1\",\"ports\":\"%2\",\"encoding\":\"%3\",\"characters\":%4,"
                                "\"parts\":%5}")
                     .arg(JsonEscape(sms.numbersText), ports, encoding, QString::number(length.characters),
                          QString::number(length.parts)));
        return kExitDone;
    }
    // A line feed may stand between numbers; written out, each item keeps to its line.
    const QString numbers = QString(sms.numbersText).replace(u'\n', QStringLiteral("\\n"));
    PrintOut(QStringLiteral("numbers: %1\nports: %2\nencoding: %3\ncharacters: %4\nparts: %5")
                 .arg(numbers, ports, encoding, QString::number(length.characters), QString::number(length.parts)));
    return kExitDone;
}

void PrintTaskId(const GlobalOptions& options, SendTaskTable& tasks) {
    const std::optional<int> taskId = RecordedTaskId(tasks);
    if (!taskId) return;
    PrintOut(options.json ? QStringLiteral("{\"taskid\":%1}").arg(*taskId)
                          : QStringLiteral("taskid %1").arg(*taskId));
}

}  // namespace

int RunSendCommand(const GlobalOptions& options) {
    const std::optional<SendArguments> args = ParseSendArguments(options.commandArgs);
    if (!args) return kExitUsage;
    if (args->help) {
        PrintOut(QString::fromLatin1(kSendUsage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    // Waiting, the results go into sendsms.txt.
    if (args->waitSeconds && !cli->LockWorkDir()) return kExitFailed;
    Session& session = cli->Get();
    // The results go on top of what the list already holds, as on the page,
    // so a box that cannot be read stops the send before anything goes out.
    SendResultBox box(session);
    if (args->waitSeconds && !box.LoadBox()) {
        session.Notify().Notify(QString::fromUtf16(kInitSendSmsFailedMessage));
        return kExitFailed;
    }
    if (!FetchPortStates(session)) return kExitFailed;
    if (!CheckPortsOffered(session.Ports(), args->sms.portChecked)) return kExitFailed;
    if (args->dryRun) return DryRun(options, session, args->sms);

    long long acceptedTaskId = -1;
    switch (SendComposedSms(session, args->sms, session.Ports(), &acceptedTaskId)) {
        case SendOutcome::Refused: return kExitFailed;
        case SendOutcome::NotRecordable:
            PrintError(QStringLiteral("The message was sent as task %1, but its results cannot be followed.")
                           .arg(acceptedTaskId));
            return kExitSentUnfollowed;
        case SendOutcome::Sent: break;
    }
    if (!args->waitSeconds) {
        // Its results are followed later, from sendtasks.txt.
        if (!SaveWaitingTasks(session)) return kExitSentUnfollowed;
        PrintTaskId(options, session.Tasks());
        return kExitDone;
    }
    if (!RecordedTaskId(session.Tasks())) return ReportProgress(options, box, 0, {}, *args->waitSeconds);
    const int rowsBefore = box.rowCount();
    const TaskProgress progress = WaitForTasks(session, box, *args->waitSeconds);
    // What time ran out on can still be followed later.
    if (progress.waiting > 0) SaveWaitingTasks(session);
    return ReportProgress(options, box, box.rowCount() - rowsBefore, progress, *args->waitSeconds);
}
