/*
 * Runs `raw`: reads an optional --url and at most one EVENT, posts the event, and writes the reply
 * bytes to stdout unchanged. Both values start from their defaults.
 */
#include "raw_command.h"

#include <cstdio>

#include "diag/raw_event.h"

int RunRawCommand(const GlobalOptions& options) {
    ArgReader reader(options.commandArgs);
    QString url = DefaultRawUrl(options.settings.serverIp);
    QString event = DefaultRawEvent();
    bool eventGiven = false;
    while (!reader.AtEnd()) {
        if (reader.TakeValue(QStringLiteral("--url"), url)) continue;
        if (reader.Failed()) return kExitUsage;
        // --help is taken wherever it appears in the arguments.
        if (reader.TakeFlag(QStringLiteral("--help"))) {
            PrintOut(QString::fromLatin1(kRawUsage));
            return kExitDone;
        }
        // Any argument that is not an option is taken as EVENT, so a second one is refused.
        if (eventGiven) {
            PrintError(QStringLiteral("raw takes one EVENT; unexpected %1").arg(reader.Peek()));
            return kExitUsage;
        }
        event = reader.Take();
        eventGiven = true;
    }

    const RawEventOutcome outcome = PostRawEvent(options.settings.credentials(), url, event);
    if (outcome.result != 0) {
        PrintError(QString::fromUtf16(kPostReturnErrorMessage));
        return kExitFailed;
    }
    // Writes the raw reply bytes with no decoding and no added line break.
    std::fwrite(outcome.reply.constData(), 1, size_t(outcome.reply.size()), stdout);
    return kExitDone;
}
