/*
 * Runs `results`. Without --follow, it prints sendsms.txt as the file is read. With --follow, it
 * takes the work-directory lock, restores the numbers from sendtasks.txt into the session, and
 * waits for their results. It then saves the numbers still waiting and prints the rows that were
 * added. Arguments are checked before any session opens.
 */
#include "results_command.h"

#include "cli_session.h"
#include "send_arguments.h"
#include "send_result_output.h"
#include "sms/send_result_box.h"
#include "sms/send_task_file.h"
#include "sms/sms_messages.h"
#include "task_wait.h"

namespace {

constexpr int kDefaultFollowSeconds = 60;

// What `results` was asked to do: print the list, or follow the waiting
// numbers for `seconds` first.
struct ResultsArguments {
    bool follow = false;
    int seconds = kDefaultFollowSeconds;
};

std::optional<ResultsArguments> ParseResultsArguments(const QStringList& args) {
    ArgReader reader(args);
    ResultsArguments parsed;
    std::optional<QString> wait;
    while (!reader.AtEnd()) {
        if (reader.TakeFlag(QStringLiteral("--follow"))) {
            parsed.follow = true;
        } else if (!reader.TakeValueOnce(QStringLiteral("results"), QStringLiteral("--wait"), wait)) {
            if (!reader.Failed()) PrintError(QStringLiteral("results: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    // Without --wait the default of 60 seconds stands.
    if (!wait) return parsed;
    if (!parsed.follow) {
        PrintError(QStringLiteral("results takes --wait only with --follow"));
        return std::nullopt;
    }
    std::optional<int> seconds;
    if (!ReadWait(*wait, seconds)) return std::nullopt;
    // ReadWait succeeded, so `seconds` holds a value from 0 to 86400.
    parsed.seconds = *seconds;
    return parsed;
}

// Takes back the numbers of sendtasks.txt and follows them into sendsms.txt
// as `send --wait` does.
int Follow(const GlobalOptions& options, CliSession& cli, int seconds) {
    // The lock is held before sendtasks.txt and sendsms.txt are read, and until they are written
    // back.
    if (!cli.LockWorkDir()) return kExitFailed;
    Session& session = cli.Get();
    SendResultBox box(session);
    if (!box.LoadBox()) {
        session.Notify().Notify(QString::fromUtf16(kInitSendSmsFailedMessage));
        return kExitFailed;
    }
    const std::optional<std::vector<PendingNumber>> numbers = ReadSendTaskFile(session.WorkDir());
    if (!numbers) {
        PrintError(QStringLiteral("%1 cannot be read").arg(QString::fromUtf16(kSendTaskFileName)));
        return kExitFailed;
    }
    // The numbers go back into the session's tasks before waiting, so WaitForTasks follows them.
    RestorePendingNumbers(session.Tasks(), *numbers);
    const int rowsBefore = box.rowCount();
    const TaskProgress progress = WaitForTasks(session, box, seconds);
    // The finished numbers leave the file after their results are in sendsms.txt.
    const bool saved = SaveWaitingTasks(session);
    // Only the rows added while waiting are printed.
    const int status = ReportProgress(options, box, box.rowCount() - rowsBefore, progress, seconds);
    // A failed save makes the run fail even when every result came in.
    return saved ? status : kExitFailed;
}

}  // namespace

int RunResultsCommand(const GlobalOptions& options) {
    ArgReader reader(options.commandArgs);
    // --help is recognised only as the first argument; elsewhere the parser treats it as
    // unexpected.
    if (reader.TakeFlag(QStringLiteral("--help"))) {
        PrintOut(QString::fromLatin1(kResultsUsage));
        return kExitDone;
    }
    const std::optional<ResultsArguments> args = ParseResultsArguments(options.commandArgs);
    if (!args) return kExitUsage;

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    if (args->follow) return Follow(options, *cli, args->seconds);
    // Printed as the file is read, without making the list's rows.
    const std::optional<SendResultFile> file = SendResultFile::Read(cli->Get());
    if (!file) {
        cli->Get().Notify().Notify(QString::fromUtf16(kInitSendSmsFailedMessage));
        return kExitFailed;
    }
    PrintRows(options, SendResultRows(*file));
    return kExitDone;
}
