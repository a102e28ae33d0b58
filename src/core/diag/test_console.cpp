#include "test_console.h"

#include "api/text_conversion.h"
#include "diag/raw_event.h"
#include "session.h"

TestTexts TestTextsAtOpening(Session& session) {
    const QString& url = session.LastTestUrl();
    const QString& event = session.LastTestEvent();
    return {url.isEmpty() ? DefaultRawUrl(session.Settings().Snapshot().serverIp) : url,
            event.isEmpty() ? DefaultRawEvent() : event};
}

std::optional<QString> SendTestEvent(Session& session, const TestTexts& texts) {
    session.LastTestUrl() = texts.url;
    session.LastTestEvent() = texts.event;
    const RawEventOutcome outcome =
        PostRawEvent(session.Settings().Snapshot().credentials(), texts.url, texts.event);
    if (outcome.result != 0) {
        session.Notify().Notify(QString::fromUtf16(kPostReturnErrorMessage));
        return std::nullopt;
    }
    return Utf8ToWide(outcome.reply);
}
