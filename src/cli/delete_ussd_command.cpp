/*
 * Runs `delete-ussd`: parses the arguments into the form the dialog would hold, answers --help
 * with the usage text, and only then opens a session. Argument errors therefore never reach the
 * gateway. One getportinfo fills `session.Ports()`, which the offered-port check and the delete
 * both read, so it has to come first. The reply is printed only when it is not empty.
 */
#include "delete_ussd_command.h"

#include <optional>

#include "cli_session.h"
#include "port_list_argument.h"
#include "port_states.h"
#include "ussd/delete_ussd.h"

namespace {

// What `delete-ussd` was asked to do: the dialog's boxes as they would be ticked.
struct DeleteUssdArguments {
    DeleteUssdForm form;
    bool help = false;
};

// Nothing, after saying why on standard error, unless exactly one of
// --ports LIST and --all-ports is given.
std::optional<DeleteUssdArguments> ParseDeleteUssdArguments(const QStringList& args) {
    DeleteUssdArguments parsed;
    std::optional<QString> ports;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        // A false result means either no match or a failed take, so `Failed()` is checked next to
        // tell the two apart.
        if (reader.TakeValueOnce(QStringLiteral("delete-ussd"), QStringLiteral("--ports"), ports)) {
            continue;
        } else if (reader.Failed()) {
            return std::nullopt;
        } else if (reader.TakeFlag(QStringLiteral("--all-ports"))) {
            parsed.form.selectAll = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
            // Returns at once, so arguments after --help and the exactly-one rule are not checked.
            return parsed;
        } else {
            PrintError(QStringLiteral("delete-ussd: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    // Equality catches both bad cases: both options given (true == true) or neither (false ==
    // false).
    if (ports.has_value() == parsed.form.selectAll) {
        PrintError(QStringLiteral("delete-ussd takes one of --ports LIST and --all-ports"));
        return std::nullopt;
    }
    // An empty LIST passes and ticks nothing, so an empty port list is sent.
    if (ports && !ReadPortList(*ports, parsed.form.portTicked)) return std::nullopt;
    return parsed;
}

}  // namespace

int RunDeleteUssdCommand(const GlobalOptions& options) {
    const std::optional<DeleteUssdArguments> args = ParseDeleteUssdArguments(options.commandArgs);
    if (!args) return kExitUsage;
    if (args->help) {
        PrintOut(QString::fromLatin1(kDeleteUssdUsage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    // The port states must be in the session before the check and the delete read them.
    if (!FetchPortStates(session)) return kExitFailed;
    if (!CheckPortsOffered(session.Ports(), args->form.portTicked)) return kExitFailed;
    const QString answer = DeleteUssdAnswer(DeleteOnDevice(session, args->form, session.Ports()));
    if (answer.isEmpty()) return kExitFailed;  // the refusal or failure is on standard error
    PrintOut(answer);
    return kExitDone;
}
