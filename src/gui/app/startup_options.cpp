#include "startup_options.h"

#include "device/device_messages.h"
#include "device/settings_store.h"
#include "system_set.h"
#include "window_texts.h"

namespace {

// Takes "--name VALUE" or "--name=VALUE" at `args[next]`; false when the word
// is another one. A missing value is an error.
bool TakeValue(const QStringList& args, qsizetype& next, const QString& name,
               std::optional<QString>& value, QString& error) {
    const QString& word = args[next];
    if (word.startsWith(name + u'=')) {
        value = word.mid(name.size() + 1);
    } else if (word == name) {
        if (next + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return true;
        }
        value = args[++next];
    } else {
        return false;
    }
    ++next;
    return true;
}

// Why the given address or user name cannot go into the settings, or nothing.
QString CheckValues(const StartupOptions& options) {
    if (options.serverIp) {
        if (!IsValidServerAddress(*options.serverIp)) {
            return QStringLiteral("--server %1: %2")
                .arg(*options.serverIp, Text(kBadServerIpMessage));
        }
        if (options.serverIp->size() > SystemSet::kServerIpMaxLength) {
            return QStringLiteral("--server takes at most %1 characters")
                .arg(SystemSet::kServerIpMaxLength);
        }
    }
    if (options.userName && options.userName->size() > SystemSet::kUserNameMaxLength) {
        return QStringLiteral("--user takes at most %1 characters")
            .arg(SystemSet::kUserNameMaxLength);
    }
    return {};
}

}  // namespace

StartupOptions ParseStartupOptions(const QStringList& args) {
    StartupOptions options;
    qsizetype next = 0;
    while (next < args.size() && options.error.isEmpty()) {
        const QString& word = args[next];
        if (TakeValue(args, next, QStringLiteral("--server"), options.serverIp, options.error) ||
            TakeValue(args, next, QStringLiteral("--user"), options.userName, options.error)) {
            continue;
        }
        if (word == u"--help" || word == u"-h") {
            options.help = true;
        } else if (word == u"--version") {
            options.version = true;
        } else if (word == u"--password" || word.startsWith(u"--password=")) {
            options.error = QStringLiteral(
                "the password is typed in the \"system\" dialog, never given on the command line");
        } else {
            options.error = QStringLiteral("unknown argument %1").arg(word);
        }
        ++next;
    }
    if (options.error.isEmpty()) options.error = CheckValues(options);
    return options;
}

void ApplyStartupOptions(const StartupOptions& options, SettingsStore& settings) {
    ConnectionSettings prefilled = settings.Snapshot();
    if (options.serverIp) prefilled.serverIp = *options.serverIp;
    if (options.userName) prefilled.userName = *options.userName;
    settings.Store(prefilled);
}

QString StartupUsage() {
    return QStringLiteral(
        "usage: vuvozaz [--server ADDR] [--user NAME]\n"
        "\n"
        "The operator console of a multi-port GSM gateway. ADDR and NAME prefill the\n"
        "\"system\" dialog; the console connects only when the operator confirms that\n"
        "dialog, with the password typed there.\n"
        "\n"
        "  --server ADDR  the gateway's address: digits, \".\" and \":\", such as\n"
        "                 192.168.1.10 or 192.168.1.10:8080\n"
        "  --user NAME    the API user name\n"
        "  --help         show this text\n"
        "  --version      show the version\n");
}
