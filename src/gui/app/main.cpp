#include <QDir>
#include <cstdio>

#include "api/http_transport.h"
#include "api/local_clock.h"
#include "files/work_dir_lock.h"
#include "message_box_notifier.h"
#include "session.h"
#include "startup_options.h"
#include "vuvozaz_app.h"
#include "window_texts.h"

namespace {
void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
}  // namespace

// Prints the usage or the version when asked for; false when neither was.
static bool AnswerInfoRequest(const StartupOptions& options) {
    if (options.help) {
        Print(stdout, StartupUsage());
    } else if (options.version) {
        Print(stdout, Text(kAppName) + u' ' + Text(kAppVersion) + u'\n');
    }
    return options.help || options.version;
}

int main(int argc, char* argv[]) {
    // --help and --version must work without a display, so they are looked
    // for before the application object (which needs one) exists.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
    if (AnswerInfoRequest(ParseStartupOptions(rawArguments))) return 0;

    CVuvozazApp app(argc, argv);
    InitHttpTransport();
    // Qt has taken its own options (-platform and the like) out by now.
    const StartupOptions options = ParseStartupOptions(app.arguments().mid(1));
    if (!options.error.isEmpty()) {
        Print(stderr, QStringLiteral("vuvozaz: %1\nsee vuvozaz --help\n").arg(options.error));
        return kExitUsage;
    }
    if (AnswerInfoRequest(options)) return 0;

    MessageBoxNotifier notifier;
    // Started from the menu, nobody reads standard error: the message box
    // tells too.
    const auto refuse = [&notifier](const QString& why) {
        Print(stderr, QStringLiteral("vuvozaz: %1\n").arg(why));
        notifier.Notify(why);
        return 1;
    };
    QString why;
    const std::optional<QDir> dir = ConsoleDirectory(options, why);
    if (!dir) return refuse(why);
    Session session(*dir, SystemLocalTime, notifier);
    // One console per working directory, for as long as it runs: a second
    // one would overwrite the first one's rows.
    WorkDirLock lock(session.WorkDir());
    if (!lock.Take(std::chrono::milliseconds(0), why)) return refuse(why);
    ApplyStartupOptions(options, session.Settings());
    return app.Run(session);
}
