#include "send_command.h"

#include "cli_session.h"
#include "port_states.h"
#include "send_arguments.h"
#include "send_result_output.h"
#include "sms/send_result_box.h"
#include "sms/sms_messages.h"
#include "task_wait.h"

namespace {

void PrintTaskId(const GlobalOptions& options, SendTaskTable& tasks) {
    const std::optional<int> taskId = RecordedTaskId(tasks);
    if (!taskId) return;
    PrintOut(options.json ? QStringLiteral("{\"taskid\":%1}").arg(*taskId)
                          : QStringLiteral("taskid %1").arg(*taskId));
}

// Prints the rows the task added and says what is missing, if anything.
int ReportTask(const GlobalOptions& options, const SendResultBox& box, int newRows,
               const TaskProgress& progress, int seconds) {
    PrintRows(options, SendResultRows(box, 0, newRows), JsonNum::Omitted);
    for (const QString& number : progress.failedNumbers) {
        PrintError(QStringLiteral("no result for %1; see the run log").arg(number));
    }
    if (progress.waiting > 0) {
        PrintError(QStringLiteral("%1 number(s) still without a final result after %2 s")
                       .arg(progress.waiting)
                       .arg(seconds));
    }
    return progress.waiting == 0 && progress.failedNumbers.isEmpty() ? kExitDone : kExitFailed;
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
        PrintTaskId(options, session.Tasks());
        return kExitDone;
    }
    const std::optional<int> taskId = RecordedTaskId(session.Tasks());
    if (!taskId) return ReportTask(options, box, 0, {}, *args->waitSeconds);
    const int rowsBefore = box.rowCount();
    const TaskProgress progress = WaitForTask(session, box, *taskId, *args->waitSeconds);
    return ReportTask(options, box, box.rowCount() - rowsBefore, progress, *args->waitSeconds);
}
