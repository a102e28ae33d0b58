/*
 * Runs `status`: it accepts only --help or no words, then opens a session, runs one port-state
 * fetch and prints the ports as a table, or as JSON with --json.
 */
#include "status_command.h"

#include "cli_session.h"
#include "port_states.h"
#include "port_status_output.h"

int RunStatusCommand(const GlobalOptions& options) {
    ArgReader reader(options.commandArgs);
    if (reader.TakeFlag(QStringLiteral("--help"))) {
        PrintOut(QString::fromLatin1(kStatusUsage));
        return kExitDone;
    }
    // Any word other than --help is a usage error, reported with the next word still unread.
    if (!reader.AtEnd()) {
        PrintError(QStringLiteral("status takes no arguments; unexpected %1").arg(reader.Peek()));
        return kExitUsage;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    if (!FetchPortStates(session)) return kExitFailed;
    PrintOut(options.json ? PortStatusJson(session.Ports()) : PortStatusTable(session.Ports()));
    return kExitDone;
}
