/*
 * Parses `send`'s arguments in three steps. It first collects each valued option and the flags,
 * then checks the rules for which options go together, and only then converts the values: the port
 * list, the wait, and the message or message file. ReadWait is also used by `results --follow`.
 */
#include "send_arguments.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

#include "cli_options.h"
#include "port_list_argument.h"

namespace {

// The empty string is not decimal, so an empty --wait is refused.
bool IsDecimal(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Reads the whole file at once and decodes it as UTF-8.
bool ReadMessageFile(const QString& path, QString& message) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(QStringLiteral("cannot read the message file %1").arg(path));
        return false;
    }
    // The decoder drops a leading byte-order mark, which editors on Windows add.
    message = QStringDecoder(QStringDecoder::Utf8).decode(file.readAll());
    return true;
}

}  // namespace

bool ReadWait(const QString& text, std::optional<int>& waitSeconds) {
    constexpr int kLongestWait = 86400;
    // The length check comes before toInt, so a long digit string never reaches the comparison.
    // For example, "90000" is refused by the limit, and "000001" by its length.
    if (!IsDecimal(text) || text.size() > 5 || text.toInt() > kLongestWait) {
        PrintError(QStringLiteral("--wait takes whole seconds, 0 to %1; not %2")
                       .arg(kLongestWait)
                       .arg(text));
        return false;
    }
    waitSeconds = text.toInt();
    return true;
}

std::optional<SendArguments> ParseSendArguments(const QStringList& args) {
    SendArguments parsed;
    std::optional<QString> numbers, ports, message, messageFile, wait;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        const bool taken = reader.TakeOneOf(
            QStringLiteral("send"),
            {{QStringLiteral("--to"), &numbers},      {QStringLiteral("--ports"), &ports},
             {QStringLiteral("--message"), &message}, {QStringLiteral("--message-file"), &messageFile},
             {QStringLiteral("--wait"), &wait}});
        // Checked before `taken`, so a failed take is not mistaken for a non-match.
        if (reader.Failed()) return std::nullopt;
        if (taken) {
            continue;
        } else if (reader.TakeFlag(QStringLiteral("--auto"))) {
            parsed.sms.autoPorts = true;
        } else if (reader.TakeFlag(QStringLiteral("--ucs2"))) {
            parsed.sms.encoding = SmsEncoding::Ucs2;
        } else if (reader.TakeFlag(QStringLiteral("--dry-run"))) {
            parsed.dryRun = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
            // Returns before the rules below, so --help alone is enough.
            return parsed;
        } else {
            PrintError(QStringLiteral("send: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    if (!numbers) {
        PrintError(QStringLiteral("send needs --to NUMBERS"));
        return std::nullopt;
    }
    // Equality is true when both or neither of --ports and --auto were given.
    if (ports.has_value() == parsed.sms.autoPorts) {
        PrintError(QStringLiteral("send needs exactly one of --ports LIST and --auto"));
        return std::nullopt;
    }
    // Equality is true when both or neither of --message and --message-file were given.
    if (message.has_value() == messageFile.has_value()) {
        PrintError(
            QStringLiteral("send needs exactly one of --message TEXT and --message-file FILE"));
        return std::nullopt;
    }
    if (wait && parsed.dryRun) {
        PrintError(QStringLiteral("send takes --wait or --dry-run, not both"));
        return std::nullopt;
    }
    parsed.sms.numbersText = *numbers;
    // Values are converted only after all the combination rules pass.
    if (ports && !ReadPortList(*ports, parsed.sms.portChecked)) return std::nullopt;
    if (wait && !ReadWait(*wait, parsed.waitSeconds)) return std::nullopt;
    if (message) {
        parsed.sms.messageText = *message;
    } else if (!ReadMessageFile(*messageFile, parsed.sms.messageText)) {
        return std::nullopt;
    }
    return parsed;
}
