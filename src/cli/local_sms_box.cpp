/*
 * Shared front for the box commands. It reads the single rx or tx argument and answers --help with
 * the given usage text. It then opens the session, takes the work-directory lock when the command
 * rewrites the box, and calls `work`. RunOnLocalSmsBox also loads the box file before calling
 * `work`.
 */
#include "local_sms_box.h"

#include "cli_session.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"

namespace {

// The box named by the command's arguments; nothing, after saying why on
// standard error, on bad usage. Null with --help.
std::optional<const SmsBoxKind*> ParseBoxArgument(const GlobalOptions& options) {
    ArgReader reader(options.commandArgs);
    // --help is recognised only as the first argument. A null pointer means help, while nullopt
    // means an error.
    if (reader.TakeFlag(QStringLiteral("--help"))) return nullptr;
    if (reader.AtEnd()) {
        PrintError(QStringLiteral("%1 needs rx or tx").arg(options.command));
        return std::nullopt;
    }
    const QString box = reader.Take();
    if (box != u"rx" && box != u"tx") {
        PrintError(QStringLiteral("%1 takes rx or tx, not %2").arg(options.command, box));
        return std::nullopt;
    }
    if (!reader.AtEnd()) {
        PrintError(
            QStringLiteral("%1 takes one box; unexpected %2").arg(options.command, reader.Peek()));
        return std::nullopt;
    }
    return box == u"rx" ? &kReceivedSmsBox : &kSentSmsBox;
}

}  // namespace

int RunOnSmsBoxArgument(const GlobalOptions& options, const char* usage, BoxUse use,
                        const std::function<int(Session&, const SmsBoxKind&)>& work) {
    const std::optional<const SmsBoxKind*> kind = ParseBoxArgument(options);
    if (!kind) return kExitUsage;
    if (!*kind) {
        PrintOut(QString::fromLatin1(usage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    // The lock is taken before `work` and kept while `cli` lives, which is until `work` returns.
    if (use == BoxUse::Rewrites && !cli->LockWorkDir()) return kExitFailed;
    // Unwraps the optional and then the pointer; both were checked above.
    return work(cli->Get(), **kind);
}

int RunOnLocalSmsBox(const GlobalOptions& options, const char* usage, BoxUse use,
                     const std::function<int(Session&, SmsBox&)>& work) {
    return RunOnSmsBoxArgument(options, usage, use, [&work](Session& session, const SmsBoxKind& kind) {
        SmsBox box(session, kind);
        // A load failure ends the command before `work` can send anything.
        if (!box.LoadBox()) return BoxFileNotOpened(session);
        return work(session, box);
    });
}

int BoxFileNotOpened(Session& session) {
    session.Notify().Notify(QString::fromUtf16(kInitRecvSmsFailedMessage));
    return kExitFailed;
}
