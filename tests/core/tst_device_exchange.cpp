/*
 * Tests Exchange, which makes one POST to a device endpoint. It runs against a ScriptedServer that
 * plays back queued replies, or against a RefusingPort that turns connections away. Each case
 * points settings at one of them with PointedAt and runs a single Exchange that logs to the
 * TestConsole session's run log. It then checks the outcome's Replied, Accepted, Reason, failure
 * and MayHaveArrived, together with the exact bytes the run log holds. Only a 2xx status with a
 * body the exchange takes as ok is accepted.
 */
#include <QtTest>

#include "api/device_exchange.h"
#include "api/http_transport.h"
#include "dead_ends.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "test_console.h"

// Registers ExchangeFailure as a Qt meta-type so QTest can hold it in a data column and QFETCH can
// read it back.
Q_DECLARE_METATYPE(ExchangeFailure)

namespace {

// Sends the exchange to the given address with a fixed password; every other field keeps its
// default.
ConnectionSettings PointedAt(const QString& address) {
    ConnectionSettings settings;
    settings.serverIp = address;
    settings.password = QStringLiteral("pw");
    return settings;
}

}  // namespace

class DeviceExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sets up the HTTP transport once, before any case makes a real request.
    void initTestCase() { InitHttpTransport(); }

    // An error page is refused whatever it says, "ok" included, and kept in
    // the run log as a refused reply is.
    void onlyA2xxReplyIsChecked_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("content");  // null: refused
        QTest::addColumn<QString>("reason");
        const QString page = QStringLiteral("<html>502 Bad Gateway: upstream not ok</html>");
        const QString good = QStringLiteral("{\"result\":\"ok\",\"content\":\"taskid:5\"}");
        // The expected content keeps the closing quote and brace, so the exchange hands back the
        // rest of the body after the content key as it stands, not a parsed JSON string.
        QTest::newRow("200 with ok") << 200 << good << "taskid:5\"}" << "";
        QTest::newRow("202 with ok") << 202 << good << "taskid:5\"}" << "";
        // The very body that passed with 200 is refused under 500, and Reason names the status, so
        // the status is judged before the body.
        QTest::newRow("500 page with ok") << 500 << good << QString() << "HTTP 500";
        QTest::newRow("502 page with ok") << 502 << page << QString() << "HTTP 502";
        QTest::newRow("401") << 401 << QStringLiteral("Unauthorized") << QString() << "HTTP 401";
        // A 2xx reply without ok is refused with the plain reason "refused", not an HTTP one.
        QTest::newRow("200 without ok") << 200 << QStringLiteral("{\"result\":\"error\"}") << QString()
                                        << "refused";
    }
    void onlyA2xxReplyIsChecked() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, content);
        QFETCH(QString, reason);
        ScriptedServer server;
        // The next request gets this status and body, with no delay and a normal answer.
        server.Queue({status, body.toStdString(), {}, false});
        TestConsole console;

        const ExchangeOutcome outcome = Exchange(PointedAt(server.Address()), console.session.Log(),
                                                 Endpoint::TaskHandle, QStringLiteral("{}"));

        // Every row gets an HTTP answer, so Replied holds even for error statuses; it tells only
        // that a reply came, not that it was accepted.
        QVERIFY(outcome.Replied());
        QCOMPARE(outcome.transfer.httpStatus, long(status));
        QCOMPARE(outcome.Accepted(), !content.isNull());
        QCOMPARE(outcome.Reason(), reason);
        if (outcome.Accepted()) {
            QCOMPARE(outcome.content, content);
            QCOMPARE(console.RunLog(), QByteArray());
        } else {
            // A refused reply is logged as its body alone, stamped with the fixed test time.
            QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({body}));
        }
    }

    // Without a reply, the outcome says why, and whether the request went out.
    void aFailedPostSaysWhy_data() {
        QTest::addColumn<int>("kind");  // 0 refused connection, 1 closed unanswered, 2 too large, 3 cancelled
        QTest::addColumn<ExchangeFailure>("failure");
        QTest::addColumn<int>("mayHaveArrived");  // 1 yes, 0 no, -1 it depends on the moment
        QTest::addColumn<QString>("logged");
        QTest::newRow("connection refused") << 0 << ExchangeFailure::Unreachable << 0 << "";
        QTest::newRow("closed unanswered") << 1 << ExchangeFailure::NoReply << 1 << "";
        QTest::newRow("too large") << 2 << ExchangeFailure::TooLarge << 1 << "reply too large\r\n";
        QTest::newRow("cancelled") << 3 << ExchangeFailure::Cancelled << -1 << "";
    }
    void aFailedPostSaysWhy() {
        QFETCH(int, kind);
        QFETCH(ExchangeFailure, failure);
        QFETCH(int, mayHaveArrived);
        QFETCH(QString, logged);
        // The refusing port is opened in every row, but only row 0 points the exchange at it.
        RefusingPort refusing;
        ScriptedServer server;
        // Row 1: the server closes the connection without answering, so the request arrived but no
        // reply came.
        if (kind == 1) server.Queue({200, {}, {}, true});
        // Row 2: a body one byte over kMaxReplyBytes, the smallest size that must be refused as
        // too large.
        if (kind == 2) server.QueueBody(std::string(size_t(kMaxReplyBytes) + 1, 'o'));
        // Row 3: the answer is held two seconds while the cancel flag is already set, so the
        // exchange stops before any reply.
        if (kind == 3) server.Queue({200, "{\"result\":\"ok\"}", std::chrono::seconds(2), false});
        TestConsole console;
        const std::atomic<bool> cancelled{kind == 3};

        const ExchangeOutcome outcome =
            Exchange(PointedAt(kind == 0 ? refusing.Address() : server.Address()), console.session.Log(),
                     Endpoint::QueryInfo, QStringLiteral("{}"), {&cancelled});

        QVERIFY(!outcome.Replied());
        QCOMPARE(outcome.failure, failure);
        // Skipped for the cancelled row, where whether the request reached the server depends on
        // when the cancel is seen.
        if (mayHaveArrived >= 0) QCOMPARE(outcome.MayHaveArrived(), mayHaveArrived == 1);
        QCOMPARE(outcome.content, QString());
        // Only the too-large row writes a run log line; the others leave the log empty.
        QCOMPARE(console.RunLog(), logged.isEmpty() ? QByteArray() : RunLogBytesAtFixedTime({logged}));
    }
};

QTEST_GUILESS_MAIN(DeviceExchangeTest)
#include "tst_device_exchange.moc"
