#pragma once

#include <QString>

#include "api/http_transport.h"
#include "api/requests.h"
#include "device/connection_settings.h"

class RunLog;

// Why an exchange gave no content to read.
enum class ExchangeFailure {
    None,
    // No reply came back: the post failed.
    Unreachable,  // no connection could be made
    TimedOut,
    Cancelled,    // ended through the abort flag
    NoReply,      // the connection ended or broke before a whole reply
    TooLarge,     // the reply passed kMaxReplyBytes
    // A reply came back and was refused (it is in the run log, whole).
    HttpStatus,   // a status other than 2xx, whatever the page says
    Rejected,     // no "ok" after its first character
};

// What came of one exchange with the gateway.
struct ExchangeOutcome {
    ExchangeFailure failure = ExchangeFailure::None;
    int curlCode = 0;  // libcurl's result
    TransferInfo transfer;
    // The reply cut down to its "content" value, when it was accepted.
    QString content;

    bool Accepted() const { return failure == ExchangeFailure::None; }
    // A reply came back, accepted or refused; otherwise the post failed.
    bool Replied() const {
        return Accepted() || failure == ExchangeFailure::HttpStatus || failure == ExchangeFailure::Rejected;
    }
    // No reply came, but the request went out: the gateway may have acted on it.
    bool MayHaveArrived() const { return !Replied() && transfer.requestSent; }
    // A few words for the operator: "timed out", "HTTP 401", ...
    QString Reason() const;
};

// Why a post failed, from libcurl's result (not 0).
ExchangeFailure PostFailure(int curlCode);

// The one exchange of every operation: posts `body` to `endpoint` of the
// gateway the settings name, within `limits`, and gives what came of it. A
// refused reply is written to `runLog` whole, and a reply too large as
// "reply too large"; each caller logs its own post error and decides what
// to tell the operator.
ExchangeOutcome Exchange(const ConnectionSettings& settings, RunLog& runLog, Endpoint endpoint,
                         const QString& body, const ExchangeLimits& limits = {});
