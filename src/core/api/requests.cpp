/*
 * Turns typed values into the gateway's request URLs and JSON event bodies by filling the
 * templates of request_templates.h through FormatWide. Every text argument passes through
 * JsonEscape before it is placed, while integers and enum values go in as numbers. Each builder is
 * therefore one template plus its escaped arguments.
 */
#include "requests.h"

#include "format_wide.h"
#include "json_escape.h"
#include "request_templates.h"

QString EndpointUrl(Endpoint endpoint, const QString& serverIp) {
    // Any endpoint other than TaskHandle gets the QueryInfo URL, and serverIp is placed as given,
    // without escaping.
    return endpoint == Endpoint::TaskHandle ? FormatWide(kTaskHandleUrlTemplate, serverIp)
                                            : FormatWide(kQueryInfoUrlTemplate, serverIp);
}

namespace requests {

QString GetPortInfo() { return FormatWide(kGetPortInfoTemplate); }

QString TxSms(const QString& numbers, const QString& ports, SmsEncoding encoding,
              const QString& message) {
    // The userid field is always 0 here, and the encoding enum is cast to its number, so Ucs2
    // becomes "8".
    return FormatWide(kTxSmsTemplate, 0, JsonEscape(numbers), JsonEscape(ports),
                      static_cast<int>(encoding), JsonEscape(message));
}

QString QueryTxSms(int taskId, const QString& number) {
    return FormatWide(kQueryTxSmsTemplate, taskId, JsonEscape(number));
}

QString QueryRxSms(const QString& beginTime) {
    return FormatWide(kQueryRxSmsTemplate, JsonEscape(beginTime));
}

QString QuerySxSms(const QString& beginTime) {
    return FormatWide(kQuerySxSmsTemplate, JsonEscape(beginTime));
}

QString DeleteSms(const QString& ports, const QString& numbers, const QString& beginTime,
                  const QString& endTime, const QString& box, const QString& clear) {
    return FormatWide(kDeleteSmsTemplate, JsonEscape(ports), JsonEscape(numbers),
                      JsonEscape(beginTime), JsonEscape(endTime), JsonEscape(box),
                      JsonEscape(clear));
}

QString TxUssd(int port, const QString& code) {
    return FormatWide(kTxUssdTemplate, port, JsonEscape(code));
}

QString RxUssd(int port) { return FormatWide(kRxUssdTemplate, port); }

QString RxUssdSince(int port, const QString& beginTime) {
    return FormatWide(kRxUssdSinceTemplate, port, JsonEscape(beginTime));
}

QString DeleteUssdRecord(const QString& port, const QString& recordNumber) {
    return FormatWide(kDeleteUssdRecordTemplate, JsonEscape(port), JsonEscape(recordNumber));
}

QString DeleteUssdPorts(const QString& ports, int recordNumber) {
    // The ports are escaped text, while recordNumber goes in as a plain integer, unlike
    // DeleteUssdRecord's text number.
    return FormatWide(kDeleteUssdPortsTemplate, JsonEscape(ports), recordNumber);
}

}  // namespace requests
