#include "results_command.h"

#include "cli_session.h"
#include "send_result_output.h"
#include "sms/send_result_box.h"
#include "sms/sms_messages.h"

int RunResultsCommand(const GlobalOptions& options) {
    ArgReader reader(options.commandArgs);
    if (reader.TakeFlag(QStringLiteral("--help"))) {
        PrintOut(QString::fromLatin1(kResultsUsage));
        return kExitDone;
    }
    if (!reader.AtEnd()) {
        PrintError(QStringLiteral("results takes no arguments; unexpected %1").arg(reader.Peek()));
        return kExitUsage;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    // Printed as the file is read, without making the list's rows.
    const std::optional<SendResultFile> file = SendResultFile::Read(cli->Get());
    if (!file) {
        cli->Get().Notify().Notify(QString::fromUtf16(kInitSendSmsFailedMessage));
        return kExitFailed;
    }
    PrintRows(options, SendResultRows(*file));
    return kExitDone;
}
