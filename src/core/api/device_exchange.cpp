#include "device_exchange.h"

#include "http_transport.h"
#include "text_conversion.h"

ExchangeOutcome PostEvent(const ConnectionSettings& settings, Endpoint endpoint, const QString& body,
                          const std::atomic<bool>* abort) {
    QByteArray reply;
    ExchangeOutcome outcome;
    outcome.result = PostRequest(settings.credentials(), WideToUtf8(body), reply, false,
                                 WideToUtf8(EndpointUrl(endpoint, settings.serverIp)), abort);
    if (outcome.result == 0) outcome.reply = Utf8ToWide(reply);
    return outcome;
}
