#pragma once

#include <QString>

// Builds the URL and the body of every request the console sends. Text values
// are JSON-escaped on the way in; integers need no escaping.

enum class Endpoint { TaskHandle, QueryInfo };

QString EndpointUrl(Endpoint endpoint, const QString& serverIp);

enum class SmsEncoding { Gsm7Bit = 0, Ucs2 = 8 };

namespace requests {

QString GetPortInfo();
QString TxSms(const QString& numbers, const QString& ports, SmsEncoding encoding,
              const QString& message);
QString QueryTxSms(int taskId, const QString& number);
QString QueryRxSms(const QString& beginTime);
QString QuerySxSms(const QString& beginTime);
QString DeleteSms(const QString& ports, const QString& numbers, const QString& beginTime,
                  const QString& endTime, const QString& box, const QString& clear);
QString TxUssd(int port, const QString& code);
QString RxUssd(int port);
QString RxUssdSince(int port, const QString& beginTime);
// One record of a port, by the number the USSD box shows for it.
QString DeleteUssdRecord(const QString& port, const QString& recordNumber);
// Every record of the listed ports when recordNumber is -1.
QString DeleteUssdPorts(const QString& ports, int recordNumber);

}  // namespace requests
