#pragma once

#include <QString>
#include <atomic>
#include <optional>

#include "api/http_transport.h"
#include "api/requests.h"
#include "device/connection_settings.h"

class RunLog;

// One request to the gateway named by the settings: the URL built from the
// server address, the body sent as UTF-8, the reply read back as text.
struct ExchangeOutcome {
    int result = 0;  // libcurl's code; 0 when a reply came back
    TransferInfo transfer;
    QString reply;
};

// A reply too large to keep fails the exchange with "reply too large" in
// `runLog`; the caller logs its own post error as for any other.
ExchangeOutcome PostEvent(const ConnectionSettings& settings, RunLog& runLog, Endpoint endpoint,
                          const QString& body, const ExchangeLimits& limits = {});

// The first look at a reply that came back: one whose HTTP status is not
// 2xx (an error page, whatever it says) is refused as a reply without "ok"
// is, and kept in the run log whole; otherwise CheckReply decides. The
// reply cut down to its content, or nothing when refused.
std::optional<QString> CheckedContent(const ExchangeOutcome& outcome, RunLog& runLog);
