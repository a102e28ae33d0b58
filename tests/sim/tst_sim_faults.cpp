/*
 * Arms one fault on a freshly started simulator through the admin /sim/fault endpoint, then checks
 * that exactly the next `times` device requests fail in the chosen mode while admin requests in
 * between still pass. Each loop round first reads /sim/state and posts an inbound message, then
 * sends one device request. Even rounds use QueryInfo with getportinfo and odd rounds use
 * TaskHandle with deleteussd, so both endpoints are shown to use up the count. Afterwards a plain
 * getportinfo must be answered normally and sooner than the delay, and the received list must hold
 * one message per round.
 */
#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>

#include "sim_client.h"
#include "sim_process.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Reply body for the simulator's default of eight idle ports, as OkBody wraps it.
const QByteArray kPortInfo = OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;");
// Expected TaskHandle reply to the deleteussd request below when nothing was deleted.
const QByteArray kNothingDeleted = OkBody("result:deleted:0");

}  // namespace

class SimFaultsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nextRequestsFailAsArmed_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("count");    // 0: not given, which means one
        QTest::addColumn<int>("delayMs");  // 0: not given, which means 1000
        QTest::newRow("close") << QStringLiteral("close") << 0 << 0;
        QTest::newRow("close twice") << QStringLiteral("close") << 2 << 0;
        QTest::newRow("status500") << QStringLiteral("status500") << 1 << 0;
        QTest::newRow("status500 three times") << QStringLiteral("status500") << 3 << 0;
        QTest::newRow("no-ok") << QStringLiteral("no-ok") << 0 << 0;
        QTest::newRow("no-ok twice") << QStringLiteral("no-ok") << 2 << 0;
        QTest::newRow("bad-utf8") << QStringLiteral("bad-utf8") << 1 << 0;
        QTest::newRow("bad-utf8 twice") << QStringLiteral("bad-utf8") << 2 << 0;
        QTest::newRow("delay, default length") << QStringLiteral("delay") << 0 << 0;
        QTest::newRow("delay twice, given length") << QStringLiteral("delay") << 2 << 1500;
    }
    void nextRequestsFailAsArmed() {
        QFETCH(QString, mode);
        QFETCH(int, count);
        QFETCH(int, delayMs);
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        QJsonObject fault{{QStringLiteral("mode"), mode}};
        if (count > 0) fault.insert(QStringLiteral("count"), count);
        if (delayMs > 0) fault.insert(QStringLiteral("delayMs"), delayMs);
        // These mirror the simulator's defaults for omitted fields: no count means one failing
        // request, and no delayMs means 1000 ms. So the "delay, default length" row expects one
        // request taking at least 1000 ms, and "delay twice, given length" expects two requests
        // taking at least 1500 ms each.
        const int times = count > 0 ? count : 1;
        const qint64 delay = delayMs > 0 ? delayMs : 1000;

        QCOMPARE(client.Admin("/sim/fault", fault).status, 200);

        for (int i = 0; i < times; ++i) {
            // Admin requests pass untouched and use none of the count.
            QCOMPARE(client.Get("/sim/state").status, 200);
            QCOMPARE(client
                         .Admin("/sim/inbound", {{QStringLiteral("port"), 1},
                                                 {QStringLiteral("sender"), QStringLiteral("+1")},
                                                 {QStringLiteral("body"), QStringLiteral("b")}})
                         .status,
                     200);
            // Both endpoints count.
            const bool onTaskHandle = i % 2 == 1;
            // Started right before the device request so that `took` covers only that request, not
            // the admin calls above it.
            QElapsedTimer clock;
            clock.start();
            const SimReply reply =
                onTaskHandle
                    ? client.TaskHandle(Event(QStringLiteral("deleteussd"),
                                              {{QStringLiteral("port"), QStringLiteral("-1")},
                                               {QStringLiteral("num"), QStringLiteral("-1")}}))
                    : client.QueryInfo(Event(QStringLiteral("getportinfo")));
            const qint64 took = clock.elapsed();
            // Percent-encoding keeps the listed punctuation and spaces readable while escaping
            // other bytes, so a bad-utf8 body can still be printed in a failure message.
            const QByteArray shown = "request " + QByteArray::number(i + 1) + ": status " +
                                     QByteArray::number(reply.status) + ", body " +
                                     reply.body.toPercentEncoding(" {}:;,\"");

            // close: the connection ends without a reply. delay: the normal answer, only late. The
            // remaining modes answer without "ok", with status 500 for status500 and 200 for no-ok
            // and bad-utf8.
            if (mode == QLatin1String("close")) {
                QVERIFY2(!reply.answered, shown.constData());
            } else if (mode == QLatin1String("delay")) {
                QCOMPARE(reply.body, onTaskHandle ? kNothingDeleted : kPortInfo);
                QVERIFY2(took >= delay, qPrintable(QString::number(took)));
            } else {
                QVERIFY2(reply.answered, shown.constData());
                QVERIFY2(!reply.body.contains("ok"), shown.constData());
                QCOMPARE(reply.status, mode == QLatin1String("status500") ? 500 : 200);
                if (mode == QLatin1String("bad-utf8"))
                    QVERIFY2(!IsValidUtf8(reply.body), shown.constData());
            }
        }

        // Once the count is used up the fault is gone. In delay mode the answer must come sooner
        // than the armed delay; in the other modes it must come within 1000 ms.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body, kPortInfo);
        QVERIFY2(clock.elapsed() < delay, qPrintable(QString::number(clock.elapsed())));
        // One inbound message was posted per round, so this shows that admin requests kept working
        // while the fault was armed.
        QCOMPARE(client.State().value(QStringLiteral("received")).toArray().size(), times);
    }
};

QTEST_GUILESS_MAIN(SimFaultsTest)
#include "tst_sim_faults.moc"
