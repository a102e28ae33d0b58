/*
 * Checks the JSON request bodies, which are built as text: JsonEscape for string values, the
 * requests builders for each gateway event, and EndpointUrl. The expected strings are written out
 * in full, so key order and the quoting of every value are fixed by these rows.
 */
#include <QtTest>

#include "api/json_escape.h"
#include "api/requests.h"

class RequestsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapesJsonStringValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "13800138000,13900139000" << "13800138000,13900139000";
        QTest::newRow("double quote") << "say \"hi\"" << "say \\\"hi\\\"";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b";
        QTest::newRow("line feed") << "a\nb" << "a\\nb";
        QTest::newRow("carriage return") << "a\r\nb" << "a\\r\\nb";
        QTest::newRow("tab") << "a\tb" << "a\\tb";
        QTest::newRow("other control units")
            << QStringLiteral("\x01|\x1f|") + QChar(0) << "\\u0001|\\u001f|\\u0000";
        // DEL, non-ASCII characters and the slash are left as they are.
        QTest::newRow("delete and beyond unchanged")
            << QStringLiteral("\x7f é ☎ /") << QStringLiteral("\x7f é ☎ /");
        // The quotes inside the value are escaped, so they cannot close it and start a new key.
        QTest::newRow("injection stays inside the value")
            << "x\",\"num\":\"666" << "x\\\",\\\"num\\\":\\\"666";
    }
    void escapesJsonStringValues() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(JsonEscape(text), escaped);
    }

    void buildsEveryRequest_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("getportinfo") << requests::GetPortInfo() << "{\"event\":\"getportinfo\"}";
        // Every value is a quoted string, and userid is "0" in both txsms rows. Gsm7Bit is sent as
        // encoding "0" and Ucs2 as "8"; the message keeps its escaped quotes and CR LF.
        QTest::newRow("txsms auto ports")
            << requests::TxSms(QStringLiteral("111,222"), QStringLiteral("-1"), SmsEncoding::Gsm7Bit,
                               QStringLiteral("Hello \"boss\"\r\nbye"))
            << "{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"111,222\",\"port\":\"-1\",\"encoding\":\"0\","
               "\"smsinfo\":\"Hello \\\"boss\\\"\\r\\nbye\"}";
        QTest::newRow("txsms ucs2 on ports")
            << requests::TxSms(QStringLiteral("111"), QStringLiteral("3,12"), SmsEncoding::Ucs2,
                               QStringLiteral("Привет"))
            << QStringLiteral("{\"event\":\"txsms\",\"userid\":\"0\",\"num\":\"111\",\"port\":\"3,12\",\"encoding\":\"8\",\"smsinfo\":\"Привет\"}");
        // The numeric task id 255 is written as a string.
        QTest::newRow("querytxsms") << requests::QueryTxSms(255, QStringLiteral("+4917"))
                                    << "{\"event\":\"querytxsms\",\"taskid\":\"255\",\"num\":\"+4917\"}";
        QTest::newRow("queryrxsms") << requests::QueryRxSms(QStringLiteral("00000000000000"))
                                    << "{\"event\":\"queryrxsms\",\"begintime\":\"00000000000000\"}";
        QTest::newRow("querysxsms") << requests::QuerySxSms(QStringLiteral("20121225170060"))
                                    << "{\"event\":\"querysxsms\",\"begintime\":\"20121225170060\"}";
        // Empty QString arguments give empty strings, not missing keys.
        QTest::newRow("deletesms")
            << requests::DeleteSms(QString(), QStringLiteral("1,2"), QStringLiteral("20121225170000"),
                                   QString(), QStringLiteral("r"), QStringLiteral("1"))
            << "{\"event\":\"deletesms\",\"port\":\"\",\"phonenum\":\"1,2\",\"begintime\":\"20121225170000\",\"endtime\":\"\",\"smsbox\":\"r\",\"clear\":\"1\"}";
        QTest::newRow("txussd") << requests::TxUssd(3, QStringLiteral("*100#"))
                                << "{\"event\":\"txussd\",\"port\":\"3\",\"ussd\":\"*100#\"}";
        QTest::newRow("rxussd") << requests::RxUssd(32) << "{\"event\":\"rxussd\",\"port\":\"32\"}";
        QTest::newRow("rxussd since")
            << requests::RxUssdSince(2, QStringLiteral("20161208101501"))
            << "{\"event\":\"rxussd\",\"port\":\"2\",\"begintime\":\"20161208101501\"}";
        QTest::newRow("deleteussd one record")
            << requests::DeleteUssdRecord(QStringLiteral("1"), QStringLiteral("7"))
            << "{\"event\":\"deleteussd\",\"port\":\"1\",\"num\":\"7\"}";
        // The integer -1 for num is written as "-1".
        QTest::newRow("deleteussd ports") << requests::DeleteUssdPorts(QStringLiteral("-1"), -1)
                                          << "{\"event\":\"deleteussd\",\"port\":\"-1\",\"num\":\"-1\"}";
    }
    void buildsEveryRequest() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(body, expected);
    }

    void urlsCarryTheServerAddressAsTyped() {
        QCOMPARE(EndpointUrl(Endpoint::QueryInfo, QStringLiteral("127.0.0.1:8080")),
                 QStringLiteral("http://127.0.0.1:8080/API/QueryInfo"));
        QCOMPARE(EndpointUrl(Endpoint::TaskHandle, QStringLiteral("127.0.0.1")),
                 QStringLiteral("http://127.0.0.1/API/TaskHandle"));
    }
};

QTEST_APPLESS_MAIN(RequestsTest)
#include "tst_requests.moc"
