#include "device_exchange.h"

#include "check_reply.h"
#include "http_transport.h"
#include "run_log.h"
#include "text_conversion.h"

namespace {
constexpr char16_t kReplyTooLargeLog[] = u"reply too large\r\n";

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }
}  // namespace

ExchangeOutcome PostEvent(const ConnectionSettings& settings, RunLog& runLog, Endpoint endpoint,
                          const QString& body, const ExchangeLimits& limits) {
    QByteArray reply;
    ExchangeOutcome outcome;
    outcome.result = PostRequest(settings.credentials(), WideToUtf8(body), reply, false,
                                 WideToUtf8(EndpointUrl(endpoint, settings.serverIp)), limits,
                                 &outcome.transfer);
    if (outcome.result == kReplyTooLarge) runLog.WriteRunLog(QString::fromUtf16(kReplyTooLargeLog));
    if (outcome.result == 0) outcome.reply = Utf8ToWide(reply);
    return outcome;
}

std::optional<QString> CheckedContent(const ExchangeOutcome& outcome, RunLog& runLog) {
    if (!IsSuccessStatus(outcome.transfer.httpStatus)) {
        runLog.WriteRunLog(outcome.reply);
        return std::nullopt;
    }
    QString content = outcome.reply;
    if (CheckReply(content, runLog) != 0) return std::nullopt;
    return content;
}
