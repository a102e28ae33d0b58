/*
 * Parses the words after `ussd send` or `ussd recv`: one --port value, --help, and for send one
 * free word as the text. The port and text are checked only after every word is read, and each
 * error is told on standard error before nothing is returned.
 */
#include "ussd_arguments.h"

#include "cli_options.h"
#include "device/port_state.h"

namespace {

// Accepts only a whole number from 1 to kMaxPorts; "0", "-1" and "abc" are refused.
bool ReadPort(const QString& value, int& port) {
    bool number = false;
    port = value.toInt(&number);
    if (number && port >= 1 && port <= kMaxPorts) return true;
    PrintError(
        QStringLiteral("--port takes a port number 1 to %1; not %2").arg(kMaxPorts).arg(value));
    return false;
}

}  // namespace

std::optional<UssdArguments> ParseUssdArguments(const QString& subcommand, const QStringList& args,
                                                bool takesText) {
    UssdArguments parsed;
    std::optional<QString> port;
    std::optional<QString> text;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        if (reader.TakeValueOnce(QStringLiteral("ussd ") + subcommand, QStringLiteral("--port"), port)) {
            continue;
        } else if (reader.Failed()) {
            return std::nullopt;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            // Returns at once, before the port and text checks, so `ussd send --help` needs
            // neither.
            parsed.help = true;
            return parsed;
        } else if (takesText && !text && !reader.Peek().startsWith(u"--")) {
            text = reader.Take();
        } else {
            PrintError(QStringLiteral("ussd %1: unexpected %2").arg(subcommand, reader.Peek()));
            return std::nullopt;
        }
    }
    if (!port) {
        PrintError(QStringLiteral("ussd %1 needs --port N").arg(subcommand));
        return std::nullopt;
    }
    if (!ReadPort(*port, parsed.port)) return std::nullopt;
    if (takesText && !text) {
        PrintError(QStringLiteral("ussd %1 needs the USSD TEXT").arg(subcommand));
        return std::nullopt;
    }
    // recv leaves the text empty.
    parsed.text = text.value_or(QString());
    return parsed;
}
