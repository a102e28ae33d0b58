/*
 * Turns one POST to the gateway into an ExchangeOutcome. The libcurl result is first sorted into a
 * failure kind; then a reply with a status outside 2xx, or one CheckReply refuses, is logged and
 * marked; only a reply passing both is kept as content. PostFailure does the sorting by libcurl
 * code, Reason turns any failure into a few words for the operator, and Exchange runs the steps in
 * that order.
 */
#include "device_exchange.h"

#include "check_reply.h"
#include "run_log.h"
#include "text_conversion.h"

namespace {
// Logged in place of the reply, which was cut off at kMaxReplyBytes and so was never whole.
constexpr char16_t kReplyTooLargeLog[] = u"reply too large\r\n";

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

}  // namespace

ExchangeFailure PostFailure(int curlCode) {
    switch (curlCode) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return ExchangeFailure::Unreachable;
        case CURLE_OPERATION_TIMEDOUT: return ExchangeFailure::TimedOut;
        case CURLE_ABORTED_BY_CALLBACK: return ExchangeFailure::Cancelled;
        // kReplyTooLarge is CURLE_WRITE_ERROR, which WriteReply causes by refusing a block, so
        // every write error lands in this case.
        case kReplyTooLarge: return ExchangeFailure::TooLarge;
        // Any other code, such as a connection that broke mid-reply, counts as no reply.
        default: return ExchangeFailure::NoReply;
    }
}

QString ExchangeOutcome::Reason() const {
    switch (failure) {
        case ExchangeFailure::None: return QString();
        case ExchangeFailure::Unreachable: return QStringLiteral("unreachable");
        case ExchangeFailure::TimedOut: return QStringLiteral("timed out");
        case ExchangeFailure::Cancelled: return QStringLiteral("cancelled");
        case ExchangeFailure::NoReply: return QStringLiteral("no reply");
        case ExchangeFailure::TooLarge: return QStringLiteral("reply too large");
        case ExchangeFailure::HttpStatus: return QStringLiteral("HTTP %1").arg(transfer.httpStatus);
        case ExchangeFailure::Rejected: return QStringLiteral("refused");
    }
    // Reached only for a value outside the enumerators, since the switch names each of them.
    return QString();
}

ExchangeOutcome Exchange(const ConnectionSettings& settings, RunLog& runLog, Endpoint endpoint,
                         const QString& body, const ExchangeLimits& limits) {
    QByteArray reply;
    ExchangeOutcome outcome;
    outcome.curlCode = PostRequest(settings.credentials(), WideToUtf8(body), reply, false,
                                   WideToUtf8(EndpointUrl(endpoint, settings.serverIp)), limits,
                                   &outcome.transfer);
    if (outcome.curlCode != 0) {
        outcome.failure = PostFailure(outcome.curlCode);
        if (outcome.failure == ExchangeFailure::TooLarge) {
            runLog.WriteRunLog(QString::fromUtf16(kReplyTooLargeLog));
        }
        return outcome;
    }
    QString text = Utf8ToWide(reply);
    // Checked before CheckReply, so an error page that happens to contain "ok" is still refused.
    if (!IsSuccessStatus(outcome.transfer.httpStatus)) {
        // An error page is no answer, whatever it says.
        runLog.WriteRunLog(text);
        outcome.failure = ExchangeFailure::HttpStatus;
        return outcome;
    }
    if (CheckReply(text, runLog) != 0) {
        outcome.failure = ExchangeFailure::Rejected;
        return outcome;
    }
    outcome.content = std::move(text);
    return outcome;
}
