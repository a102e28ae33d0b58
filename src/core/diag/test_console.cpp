/*
 * Fills the test console's two texts and sends them. At opening it offers the last sent texts or
 * the defaults, and each send is one raw post through RunWork. The work wraps PostRawEvent's
 * result in an ExchangeOutcome, and the finishing callback turns that into a reply or a notice.
 */
#include "test_console.h"

#include "api/text_conversion.h"
#include "diag/raw_event.h"
#include "session.h"
#include "session_exchange.h"

TestTexts TestTextsAtOpening(Session& session) {
    const QString& url = session.LastTestUrl();
    const QString& event = session.LastTestEvent();
    return {url.isEmpty() ? DefaultRawUrl(session.Settings().Snapshot().serverIp) : url,
            event.isEmpty() ? DefaultRawEvent() : event};
}

void SendTestEvent(Session& session, QObject* context, const TestTexts& texts, TestEventDone done) {
    // The texts are remembered before the post, so even a failed send comes back at the next
    // opening.
    session.LastTestUrl() = texts.url;
    session.LastTestEvent() = texts.event;
    RunWork(
        session, context, QString::fromUtf16(kPostingTestEventWait),
        [credentials = session.Settings().Snapshot().credentials(), texts](const ExchangeLimits& limits) {
            const RawEventOutcome raw = PostRawEvent(credentials, texts.url, texts.event, limits);
            // Posted exactly as typed, and read back unchecked.
            ExchangeOutcome outcome;
            outcome.curlCode = raw.result;
            if (raw.result != 0) outcome.failure = PostFailure(raw.result);
            else outcome.content = Utf8ToWide(raw.reply);
            return outcome;
        },
        [&session, done = std::move(done)](const ExchangeOutcome& outcome) {
            if (!outcome.Accepted()) {
                session.Notify().Notify(QString::fromUtf16(kPostReturnErrorMessage));
                return done(std::nullopt);
            }
            done(outcome.content);
        });
}
