#include <QtTest>

#include "api/device_exchange.h"
#include "api/http_transport.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "test_console.h"

namespace {

ConnectionSettings PointedAt(const ScriptedServer& server) {
    ConnectionSettings settings;
    settings.serverIp = server.Address();
    settings.password = QStringLiteral("pw");
    return settings;
}

}  // namespace

class DeviceExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // An error page is refused whatever it says, "ok" included, and kept in
    // the run log as a refused reply is.
    void onlyA2xxReplyIsChecked_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("content");  // null: refused
        const QString page = QStringLiteral("<html>502 Bad Gateway: upstream not ok</html>");
        const QString good = QStringLiteral("{\"result\":\"ok\",\"content\":\"taskid:5\"}");
        QTest::newRow("200 with ok") << 200 << good << "taskid:5\"}";
        QTest::newRow("202 with ok") << 202 << good << "taskid:5\"}";
        QTest::newRow("500 page with ok") << 500 << good << QString();
        QTest::newRow("502 page with ok") << 502 << page << QString();
        QTest::newRow("401") << 401 << QStringLiteral("Unauthorized") << QString();
        QTest::newRow("200 without ok") << 200 << QStringLiteral("{\"result\":\"error\"}") << QString();
    }
    void onlyA2xxReplyIsChecked() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, content);
        ScriptedServer server;
        server.Queue({status, body.toStdString(), {}, false});
        TestConsole console;

        const ExchangeOutcome outcome = PostEvent(PointedAt(server), console.session.Log(),
                                                  Endpoint::TaskHandle, QStringLiteral("{}"));
        const std::optional<QString> checked = CheckedContent(outcome, console.session.Log());

        QCOMPARE(outcome.result, 0);
        QCOMPARE(outcome.transfer.httpStatus, long(status));
        QCOMPARE(checked.has_value(), !content.isNull());
        if (checked) {
            QCOMPARE(*checked, content);
            QCOMPARE(console.RunLog(), QByteArray());
        } else {
            QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({body}));
        }
    }

    void aReplyTooLargeIsLogged() {
        ScriptedServer server;
        server.QueueBody(std::string(size_t(kMaxReplyBytes) + 1, 'o'));
        TestConsole console;

        const ExchangeOutcome outcome = PostEvent(PointedAt(server), console.session.Log(),
                                                  Endpoint::QueryInfo, QStringLiteral("{}"));

        QCOMPARE(outcome.result, kReplyTooLarge);
        QCOMPARE(outcome.reply, QString());
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({QStringLiteral("reply too large\r\n")}));
    }
};

QTEST_GUILESS_MAIN(DeviceExchangeTest)
#include "tst_device_exchange.moc"
