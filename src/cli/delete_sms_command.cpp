/*
 * Runs delete-sms. It parses the command's words into the delete dialog's form, then opens a
 * session, fetches the port states, checks the chosen ports are offered, deletes on the gateway
 * and prints the answer. Each option is taken at most once. --box and --ports are checked during
 * parsing; numbers and times pass through for the dialog's own checks.
 */
#include "delete_sms_command.h"

#include <optional>

#include "cli_session.h"
#include "port_list_argument.h"
#include "port_states.h"
#include "sms/delete_sms.h"

namespace {

// What `delete-sms` was asked to do: the dialog's controls as they would hold it.
struct DeleteSmsArguments {
    DeleteSmsForm form;
    bool help = false;
};

bool ReadBox(const QString& box, DeleteSmsForm& form) {
    if (box != u"s" && box != u"r") {
        PrintError(QStringLiteral("--box takes s (the sent box) or r (the received box); not %1")
                       .arg(box));
        return false;
    }
    // r selects the received box; s leaves receivedBox false, the sent box.
    form.receivedBox = box == u"r";
    return true;
}

// Nothing, after saying why on standard error, when the arguments are not
// ones the dialog's controls could hold.
std::optional<DeleteSmsArguments> ParseDeleteSmsArguments(const QStringList& args) {
    DeleteSmsArguments parsed;
    std::optional<QString> box, ports, numbers, begin, end;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        const bool taken = reader.TakeOneOf(
            QStringLiteral("delete-sms"),
            {{QStringLiteral("--box"), &box},         {QStringLiteral("--ports"), &ports},
             {QStringLiteral("--numbers"), &numbers}, {QStringLiteral("--begin"), &begin},
             {QStringLiteral("--end"), &end}});
        // Checked before taken, so a repeated or value-less option ends parsing even though the
        // call returned false.
        if (reader.Failed()) return std::nullopt;
        if (taken) continue;
        if (reader.TakeFlag(QStringLiteral("--all-ports"))) {
            parsed.form.selectAll = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
            // Returns at once, so later words are not checked.
            return parsed;
        } else {
            PrintError(QStringLiteral("delete-sms: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    // Checked after the loop, so the clash is caught whichever of the two comes first.
    if (ports && parsed.form.selectAll) {
        PrintError(QStringLiteral("delete-sms takes one of --ports LIST and --all-ports"));
        return std::nullopt;
    }
    // --box is judged before --ports, so its error is the one reported when both are bad.
    if (box && !ReadBox(*box, parsed.form)) return std::nullopt;
    if (ports && !ReadPortList(*ports, parsed.form.portTicked)) return std::nullopt;
    // The rest goes as typed: the dialog's checks judge it, in their order.
    parsed.form.phoneNums = numbers.value_or(QString());
    parsed.form.beginTime = begin.value_or(QString());
    parsed.form.endTime = end.value_or(QString());
    return parsed;
}

}  // namespace

int RunDeleteSmsCommand(const GlobalOptions& options) {
    const std::optional<DeleteSmsArguments> args = ParseDeleteSmsArguments(options.commandArgs);
    if (!args) return kExitUsage;
    if (args->help) {
        PrintOut(QString::fromLatin1(kDeleteSmsUsage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    // Open has already said why on standard error.
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    // The port states must be in the session before the chosen ports can be checked against them.
    if (!FetchPortStates(session)) return kExitFailed;
    if (!CheckPortsOffered(session.Ports(), args->form.portTicked)) return kExitFailed;
    const QString answer = DeleteSmsAnswer(DeleteOnDevice(session, args->form, session.Ports()));
    if (answer.isEmpty()) return kExitFailed;  // the refusal or failure is on standard error
    PrintOut(answer);
    return kExitDone;
}
