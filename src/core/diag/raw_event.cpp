/*
 * Posts an event to a URL as typed through PostRequest, and supplies the defaults: the query
 * endpoint and getportinfo.
 */
#include "raw_event.h"

#include "api/requests.h"
#include "api/text_conversion.h"

RawEventOutcome PostRawEvent(const Credentials& credentials, const QString& url,
                             const QString& event, const ExchangeLimits& limits) {
    RawEventOutcome outcome;
    outcome.result =
        PostRequest(credentials, WideToUtf8(event), outcome.reply, false, WideToUtf8(url), limits);
    return outcome;
}

QString DefaultRawUrl(const QString& serverIp) {
    return EndpointUrl(Endpoint::QueryInfo, serverIp);
}

QString DefaultRawEvent() {
    return requests::GetPortInfo();
}
