/*
 * Dispatches `ussd` by its first word. For send and recv, OnUssdPort parses, opens a session,
 * fetches port states and selects the port, then hands the session to Send or Receive. For box,
 * the words after the subcommand go to RunUssdBoxCommand.
 */
#include "ussd_command.h"

#include <functional>

#include "cli_session.h"
#include "port_states.h"
#include "ussd/ussd_exchange.h"
#include "ussd_arguments.h"
#include "ussd_box_command.h"

namespace {

// Every ussd subcommand, send and recv first.
void PrintUssdUsage() {
    // Neither usage text ends with a line feed, so one is put between them.
    PrintOut(QString::fromLatin1(kUssdUsage) + u'\n' + QString::fromLatin1(kUssdBoxUsage));
}

// Parses the arguments of `subcommand`, fetches the port states and chooses
// the port as the dialog's port choice does; `exchange` then gives the exit status.
int OnUssdPort(const GlobalOptions& options, const QString& subcommand, bool takesText,
               const std::function<int(Session&, const QString& text)>& exchange) {
    const std::optional<UssdArguments> args =
        ParseUssdArguments(subcommand, options.commandArgs.mid(1), takesText);
    if (!args) return kExitUsage;
    if (args->help) {
        PrintUssdUsage();
        return kExitDone;
    }
    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    if (!FetchPortStates(session)) return kExitFailed;
    // Ports are 1-based on the command line and 0-based here: port 5 selects index 4.
    SelectUssdPort(session, args->port - 1);
    return exchange(session, args->text);
}

int Send(Session& session, const QString& text) {
    const UssdSendOutcome outcome = SendUssd(session, text);
    // Every outcome but Stopped prints UssdSendAnswer's text, and only Sent exits done.
    if (outcome == UssdSendOutcome::Stopped) return kExitFailed;  // told on standard error
    PrintOut(UssdSendAnswer(outcome));
    return outcome == UssdSendOutcome::Sent ? kExitDone : kExitFailed;
}

// The text parameter only fits OnUssdPort's callback; recv reads none.
int Receive(Session& session, const QString&) {
    QString answer;
    switch (ReceiveUssdReply(session, answer)) {
        case UssdReplyOutcome::Answered:
            // The window's CR LF line breaks become the shell's LF.
            PrintOut(answer.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return kExitDone;
        case UssdReplyOutcome::NoAnswer:
            // The port shown is the session's UssdPort, formatted as an int.
            PrintError(
                QStringLiteral("no USSD answer on port %1 yet").arg(int(session.UssdPort())));
            return kExitFailed;
        case UssdReplyOutcome::Stopped:
            break;  // told on standard error
    }
    // Reached for Stopped and for any outcome the switch does not list.
    return kExitFailed;
}

}  // namespace

int RunUssdCommand(const GlobalOptions& options) {
    // value(0) gives an empty string when no word follows `ussd`, which selects the first error
    // text.
    const QString subcommand = options.commandArgs.value(0);
    if (subcommand == u"send") return OnUssdPort(options, subcommand, true, Send);
    if (subcommand == u"recv") return OnUssdPort(options, subcommand, false, Receive);
    if (subcommand == u"box") return RunUssdBoxCommand(options, options.commandArgs.mid(1));
    // Only a bare --help is handled here; `ussd send --help` goes through the argument parser.
    if (subcommand == u"--help") {
        PrintUssdUsage();
        return kExitDone;
    }
    PrintError(subcommand.isEmpty()
                   ? QStringLiteral("ussd needs send, recv or box; see vuvozaz-cli ussd --help")
                   : QStringLiteral("unknown ussd command %1; see vuvozaz-cli ussd --help")
                         .arg(subcommand));
    return kExitUsage;
}
