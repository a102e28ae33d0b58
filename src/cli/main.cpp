/*
 * Entry point of the command-line tool. It sets up the Qt core application and the HTTP transport,
 * parses the global options, and answers --version and --help. It then reads the password, lets
 * the list-printing commands take their --format, and dispatches on the command name. Each
 * command's function supplies the exit status.
 */
#include <QCoreApplication>

#include "api/http_transport.h"
#include "box_command.h"
#include "cli_options.h"
#include "delete_sms_command.h"
#include "delete_ussd_command.h"
#include "raw_command.h"
#include "recv_command.h"
#include "results_command.h"
#include "send_command.h"
#include "status_command.h"
#include "ussd_box_command.h"
#include "ussd_command.h"
#include "watch_command.h"

namespace {

// Only the head of the help text; PrintUsage appends each command's own usage after it.
constexpr char kUsage[] =
    "usage: vuvozaz-cli [--server ADDR] [--user NAME] [--dir DIR] [--json] [--password-stdin]\n"
    "                   COMMAND [ARGS...]\n"
    "       vuvozaz-cli --help | --version\n"
    "\n"
    "Talks to a GSM gateway over its HTTP API. Without --server and --user, the\n"
    "address and user name are those the window remembers, in\n"
    "$XDG_CONFIG_HOME/vuvozaz/vuvozaz.conf. The password comes from the\n"
    "environment variable VUVOZAZ_PASSWORD or, with --password-stdin, from the\n"
    "first line of standard input. DIR (default: the current directory) is the\n"
    "working directory, where the run log runlog.txt, the send-result list\n"
    "sendsms.txt and the SMS boxes are kept.\n"
    "\n"
    "Commands:\n";

void PrintUsage() {
    QStringList commands;
    for (const char* usage : {kRawUsage, kStatusUsage, kSendUsage, kResultsUsage, kRecvUsage,
                              kBoxUsage, kDeleteSmsUsage, kUssdUsage, kUssdBoxUsage,
                              kDeleteUssdUsage, kWatchUsage}) {
        commands.append(QString::fromLatin1(usage));
    }
    // The command texts carry no trailing line break, so they are joined with one.
    PrintOut(QString::fromLatin1(kUsage) + commands.join(u'\n'));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    InitHttpTransport();

    // mid(1) drops the program name.
    std::optional<GlobalOptions> options = ParseGlobalOptions(app.arguments().mid(1));
    if (!options) return kExitUsage;
    if (options->version) {
        PrintOut(QStringLiteral("vuvozaz-cli " VUVOZAZ_VERSION));
        return kExitDone;
    }
    if (options->help || options->command.isEmpty()) {
        PrintUsage();
        // With no command the usage is still printed, but the run exits with the usage status.
        return options->help ? kExitDone : kExitUsage;
    }
    // Read before dispatch for every command, including those that talk to no gateway.
    ReadPassword(*options);
    // The commands that print lists take their own format.
    const bool printsList = options->command == u"results" || options->command == u"recv" ||
                            options->command == u"box" ||
                            (options->command == u"ussd" && options->commandArgs.value(0) == u"box");
    // `ussd box` is the only ussd form that prints a list. Taking the format here means a bad
    // --format exits before any command starts.
    if (printsList && !TakeListFormat(*options)) return kExitUsage;

    if (options->command == u"raw") return RunRawCommand(*options);
    if (options->command == u"status") return RunStatusCommand(*options);
    if (options->command == u"send") return RunSendCommand(*options);
    if (options->command == u"results") return RunResultsCommand(*options);
    if (options->command == u"recv") return RunRecvCommand(*options);
    if (options->command == u"box") return RunBoxCommand(*options);
    if (options->command == u"delete-sms") return RunDeleteSmsCommand(*options);
    if (options->command == u"ussd") return RunUssdCommand(*options);
    if (options->command == u"delete-ussd") return RunDeleteUssdCommand(*options);
    if (options->command == u"watch") return RunWatchCommand(*options);

    // Reached only when no name above matched.
    PrintError(QStringLiteral("unknown command %1; see vuvozaz-cli --help").arg(options->command));
    return kExitUsage;
}
