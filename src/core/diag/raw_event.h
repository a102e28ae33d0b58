#pragma once

#include <QByteArray>
#include <QString>

#include "api/http_transport.h"

// The diagnostic exchange: an event posted to a URL exactly as typed, no
// escaping and no reply check, so the operator sees what the gateway says.
struct RawEventOutcome {
    int result = 0;    // libcurl's code; 0 when a reply came back
    QByteArray reply;  // the reply body, byte for byte
};

RawEventOutcome PostRawEvent(const Credentials& credentials, const QString& url,
                             const QString& event, const ExchangeLimits& limits = {});

// What is posted, and where, until the operator says otherwise: the
// port-status query on the query endpoint of `serverIp`.
QString DefaultRawUrl(const QString& serverIp);
QString DefaultRawEvent();

// What the test console says when the exchange fails.
inline constexpr char16_t kPostReturnErrorMessage[] = u"post return error!";
inline constexpr char16_t kPostingTestEventWait[] = u"Posting the test event";
