/*
 * Turns the console's command-line words into StartupOptions, checks them, and applies them.
 * ParseStartupOptions walks the words once and stops at the first error. TakeValue consumes the
 * valued options, the flags are matched in place, and CheckValues then holds the address and user
 * name to the same limits as the "system" dialog. ApplyStartupOptions lays the given values over
 * the remembered gateway, and ConsoleDirectory picks where the console's files are kept.
 */
#include "startup_options.h"

#include <QStandardPaths>

#include "device/device_messages.h"
#include "device/remembered_settings.h"
#include "device/settings_store.h"
#include "files/work_dir.h"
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
        // A valued option as the last word: returning true with the error set ends the caller's
        // loop, because the error is no longer empty.
        if (next + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return true;
        }
        // The next word becomes the value whatever it is, so "--user --dir" takes "--dir" as the
        // user name.
        value = args[++next];
    } else {
        return false;
    }
    // Moves past the option word, or past its value word when the value was separate.
    ++next;
    return true;
}

// Why the given address or user name cannot go into the settings, or nothing.
QString CheckValues(const StartupOptions& options) {
    if (options.serverIp) {
        // The address form is checked before its length, so a malformed address gets the same
        // message as in the "system" dialog.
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
    if (options.workDir && options.desktop) return QStringLiteral("--dir and --desktop exclude each other");
    return {};
}

}  // namespace

StartupOptions ParseStartupOptions(const QStringList& args) {
    StartupOptions options;
    qsizetype next = 0;
    // Words after the first bad one are never read.
    while (next < args.size() && options.error.isEmpty()) {
        const QString& word = args[next];
        // The || stops at the first TakeValue that recognises the word; if none does, `next` is
        // unchanged and the word falls through to the flags.
        if (TakeValue(args, next, QStringLiteral("--server"), options.serverIp, options.error) ||
            TakeValue(args, next, QStringLiteral("--user"), options.userName, options.error) ||
            TakeValue(args, next, QStringLiteral("--dir"), options.workDir, options.error)) {
            continue;
        }
        if (word == u"--help" || word == u"-h") {
            options.help = true;
        } else if (word == u"--version") {
            options.version = true;
        } else if (word == u"--desktop") {
            options.desktop = true;
        } else if (word == u"--password" || word.startsWith(u"--password=")) {
            options.error = QStringLiteral(
                "the password is typed in the \"system\" dialog, never given on the command line");
        } else {
            options.error = QStringLiteral("unknown argument %1").arg(word);
        }
        ++next;
    }
    // Values are checked only when parsing succeeded, so a usage error is reported ahead of a
    // value error.
    if (options.error.isEmpty()) options.error = CheckValues(options);
    return options;
}

void ApplyStartupOptions(const StartupOptions& options, SettingsStore& settings) {
    // Starts from the current settings, so fields the options do not name stay as they are.
    ConnectionSettings prefilled = settings.Snapshot();
    RecallGateway(prefilled);
    // The given values overwrite the recalled ones; nothing here calls RememberGateway, so they
    // last for this run only.
    if (options.serverIp) prefilled.serverIp = *options.serverIp;
    if (options.userName) prefilled.userName = *options.userName;
    settings.Store(prefilled);
}

std::optional<QDir> ConsoleDirectory(const StartupOptions& options, QString& why) {
    // ExistingWorkDir explains a failure through `why`; --desktop cannot also be set, since
    // CheckValues rejects the pair.
    if (options.workDir) return ExistingWorkDir(*options.workDir, why);
    if (!options.desktop) return QDir::current();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/vuvozaz");
    // QDir::mkpath also succeeds when the directory already exists.
    if (QDir().mkpath(path)) return QDir(path);
    why = QStringLiteral("could not make the directory %1").arg(path);
    return std::nullopt;
}

QString StartupUsage() {
    return QStringLiteral(
        "usage: vuvozaz [--server ADDR] [--user NAME] [--dir DIR | --desktop]\n"
        "\n"
        "The operator console of a multi-port GSM gateway. ADDR and NAME prefill the\n"
        "\"system\" dialog; the console connects only when the operator confirms that\n"
        "dialog, with the password typed there. Without them, the dialog holds the\n"
        "address and user name last confirmed there, which the console remembers in\n"
        "$XDG_CONFIG_HOME/vuvozaz/vuvozaz.conf (never the password).\n"
        "\n"
        "  --server ADDR  the gateway's address: digits, \".\" and \":\", such as\n"
        "                 192.168.1.10 or 192.168.1.10:8080\n"
        "  --user NAME    the API user name\n"
        "  --dir DIR      keep the console's files (boxes, run log) in DIR, which must\n"
        "                 exist; without it they are kept in the current directory\n"
        "  --desktop      keep them in $XDG_DATA_HOME/vuvozaz (~/.local/share/vuvozaz),\n"
        "                 made when missing; the menu entry starts the console so\n"
        "  --help         show this text\n"
        "  --version      show the version\n");
}
