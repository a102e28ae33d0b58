#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Session;

// The two texts of the API test console: where to post, and what.
struct TestTexts {
    QString url;
    QString event;
};

// What the console offers when it opens: each text as it was last sent, or,
// before anything was sent, its default for the server address set now.
TestTexts TestTextsAtOpening(Session& session);

// Remembers the texts for the next opening and posts the event to the URL
// exactly as typed, whole, with the session's user name and password. The
// reply as text, unchecked; nothing, after telling the operator "post return
// error!", when the exchange failed.
// With the session's exchange queue the post waits there and `done` gets
// the reply later, on `context`'s thread; without one it runs at once.
using TestEventDone = std::function<void(const std::optional<QString>& reply)>;
void SendTestEvent(Session& session, QObject* context, const TestTexts& texts, TestEventDone done);
