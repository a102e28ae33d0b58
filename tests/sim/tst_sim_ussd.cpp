/*
 * Exercises the simulator's USSD commands end to end. Each test starts a SimProcess with
 * command-line options, talks to it through a SimClient, and checks two things: the reply bodies
 * of txussd, rxussd and deleteussd, and the "ussd" records that State() reports. The helpers in
 * the anonymous namespace build the request bodies, so a test only supplies the port and a code, a
 * begintime or a record number. Data-driven cases pair a `_data` slot that declares the rows with
 * a slot that fetches them. Every simulator is fresh per test, so record numbers start at 1.
 */
#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>
#include <algorithm>

#include "sim_client.h"
#include "sim_process.h"

namespace {

// Path handed to every SimProcess, taken from the build-time definition.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Sets the answer delay to zero, so that an rxussd sent right after a txussd already finds the
// answer; answerComesAfterTheDelay shows the delay this option controls.
const QStringList kAnswerAtOnce{QStringLiteral("--ussd-after"), QStringLiteral("0")};
// Compared byte for byte with the reply body in noUssdAnswersTheSameOddReply, so every quote and
// colon here matters.
const QByteArray kNoUssdBody =
    "{\"result\":\"ok\",\"content\":\"result:error:\"CDMA not supported ussd\"}";

QByteArray TxUssd(const QString& port, const QString& code) {
    return Event(QStringLiteral("txussd"),
                 {{QStringLiteral("port"), port}, {QStringLiteral("ussd"), code}});
}

// Without a begintime, rxussd asks for the port's latest answer; the tests expect "port:N;"
// followed by the answer, or nothing after the semicolon when the port has none yet.
QByteArray Latest(const QString& port) {
    return Event(QStringLiteral("rxussd"), {{QStringLiteral("port"), port}});
}

// With a begintime, rxussd lists the port's records from that time on, as "total:K;" followed by K
// records. The time is a 14-digit string such as "20000101000000".
QByteArray Since(const QString& port, const QString& begintime) {
    return Event(QStringLiteral("rxussd"),
                 {{QStringLiteral("port"), port}, {QStringLiteral("begintime"), begintime}});
}

QByteArray DeleteUssd(const QString& port, const QString& num) {
    return Event(QStringLiteral("deleteussd"),
                 {{QStringLiteral("port"), port}, {QStringLiteral("num"), num}});
}

// Sorting makes the list independent of the order in which State() gives the records, so
// deleteUssd can compare it with a fixed expected list.
QList<int> Nums(const QJsonArray& ussd) {
    QList<int> nums;
    for (const QJsonValue& entry : ussd)
        nums.append(entry.toObject().value(QStringLiteral("num")).toInt());
    std::sort(nums.begin(), nums.end());
    return nums;
}

// Sends `code` on `port` and returns the answer that rxussd then gives for the port.
QByteArray SendAndRead(const SimClient& client, const QString& port, const QString& code) {
    // The failure strings are returned in place of an answer, so the caller's check fails and
    // prints what went wrong.
    if (client.TaskHandle(TxUssd(port, code)).body != OkBody("result:1")) return "send refused";
    const QByteArray content = Content(client.QueryInfo(Latest(port)));
    // The latest answer comes prefixed with "port:N;". For port "1" that is 7 bytes, stripped
    // below to leave the answer alone.
    const QByteArray head = "port:" + port.toLatin1() + ";";
    return content.startsWith(head) ? content.mid(head.size()) : "unexpected: " + content;
}

}  // namespace

class SimUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `states` is passed to --states as one state per port, and ports are numbered from 1 to the
    // --ports count. Of the states tried, only 11 refuses a send. Ports 0 and 5 fall outside 1..4.
    void txussdNeedsAnExistingPortNotInState11_data() {
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("idle port") << QStringLiteral("0,0,0,0") << QStringLiteral("1") << true;
        QTest::newRow("last port") << QStringLiteral("0,0,0,0") << QStringLiteral("4") << true;
        QTest::newRow("state 2") << QStringLiteral("0,2") << QStringLiteral("2") << true;
        QTest::newRow("state 14") << QStringLiteral("0,14") << QStringLiteral("2") << true;
        QTest::newRow("state 15") << QStringLiteral("15") << QStringLiteral("1") << true;
        QTest::newRow("state 11") << QStringLiteral("0,0,11") << QStringLiteral("3") << false;
        QTest::newRow("beyond the count")
            << QStringLiteral("0,0,0,0") << QStringLiteral("5") << false;
        QTest::newRow("port 0") << QStringLiteral("0,0,0,0") << QStringLiteral("0") << false;
    }
    void txussdNeedsAnExistingPortNotInState11() {
        QFETCH(QString, states);
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        SimProcess sim(kSimPath,
                       kAnswerAtOnce + QStringList{QStringLiteral("--ports"), QStringLiteral("4"),
                                                   QStringLiteral("--states"), states});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        // The record's time must fall between these two readings. Both are 14-character digit
        // strings, so comparing them as bytes orders them as times.
        const QByteArray before = LocalTimeNow(-1);

        const SimReply reply = client.TaskHandle(TxUssd(port, QStringLiteral("*100#")));
        const QByteArray after = LocalTimeNow(1);

        QCOMPARE(reply.body, OkBody(accepted ? "result:1" : "result:0"));
        // A refused send must leave no record behind, so `ussd` is empty and the test stops after
        // the size check.
        const QJsonArray ussd = client.State().value(QStringLiteral("ussd")).toArray();
        QCOMPARE(ussd.size(), accepted ? 1 : 0);
        if (!accepted) return;
        const QJsonObject record = ussd[0].toObject();
        // In a fresh simulator the first accepted send gets num 1 and state 1.
        QCOMPARE(record.value(QStringLiteral("num")).toInt(), 1);
        QCOMPARE(record.value(QStringLiteral("sent")).toString(), QStringLiteral("*100#"));
        QCOMPARE(record.value(QStringLiteral("state")).toInt(), 1);
        const QByteArray time = record.value(QStringLiteral("time")).toString().toLatin1();
        QVERIFY2(time.size() == 14 && before <= time && time <= after, time.constData());
        // The record's answer must be exactly what rxussd reports as the port's latest.
        QCOMPARE("port:" + port.toLatin1() + ";" +
                     record.value(QStringLiteral("answer")).toString().toUtf8(),
                 Content(client.QueryInfo(Latest(port))));
    }

    void answerComesAfterTheDelay() {
        // In milliseconds; the checks below allow 20 ms of slack either way.
        const qint64 ussdAfter = 1500;
        SimProcess sim(kSimPath, {QStringLiteral("--ussd-after"), QString::number(ussdAfter)});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client.TaskHandle(TxUssd(QStringLiteral("2"), QStringLiteral("*100#"))).body,
                 OkBody("result:1"));
        // Taken after the reply arrives, so the bound on `asked - sentBy` below is a little loose
        // rather than too strict.
        const qint64 sentBy = clock.elapsed();

        QByteArray latest;
        QByteArray listed;
        qint64 answered = 0;
        // Polls every 50 ms. Each round lists first and then reads the latest answer, so a round
        // that still finds no answer also proves the listing was empty just before it.
        for (;;) {
            const qint64 asked = clock.elapsed();
            listed = Content(
                client.QueryInfo(Since(QStringLiteral("2"), QStringLiteral("20000101000000"))));
            latest = Content(client.QueryInfo(Latest(QStringLiteral("2"))));
            answered = clock.elapsed();
            if (latest != "port:2;") break;
            // Not there yet: then it was not listed just before, and the delay has not passed.
            QCOMPARE(listed, QByteArray("total:0;"));
            // While no answer has come, the query must have started within the delay plus slack;
            // for example, still unanswered at 1530 ms after the send fails here.
            QVERIFY2(asked - sentBy <= ussdAfter + 20, qPrintable(QString::number(asked - sentBy)));
            // Stops the loop after about 11.5 s if no answer ever comes.
            QVERIFY(clock.elapsed() < ussdAfter + 10000);
            QTest::qSleep(50);
        }

        // `answered` is measured from before the send, so an answer seen earlier than 1480 ms came
        // too early.
        QVERIFY2(answered + 20 >= ussdAfter, qPrintable(QString::number(answered)));
        // Skips the 7 bytes of "port:2;".
        const QByteArray answer = latest.mid(7);
        QVERIFY(!answer.isEmpty());
        listed =
            Content(client.QueryInfo(Since(QStringLiteral("2"), QStringLiteral("20000101000000"))));
        const BoxListing listing = ParseBoxListing(listed);
        QVERIFY2(listing.wellFormed, listed.constData());
        const QList<QByteArray>& records = listing.records;
        QCOMPARE(records.size(), 1);
        // The first field is the zero-based port index (port 2 gives 1), the second is num, then
        // the time, the code, the state and the answer.
        QVERIFY2(records[0].startsWith("1|1|") && records[0].endsWith("|*100#|1|" + answer),
                 records[0].constData());
    }

    // The balance code *100# must give a single non-empty line; *123# must give at least two
    // lines, none of them empty.
    void balanceIsOneLineOtherCodesAMenu() {
        SimProcess sim(kSimPath, kAnswerAtOnce);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        const QByteArray balance =
            SendAndRead(client, QStringLiteral("1"), QStringLiteral("*100#"));
        const QByteArray menu = SendAndRead(client, QStringLiteral("1"), QStringLiteral("*123#"));

        QVERIFY2(
            !balance.isEmpty() && !balance.contains('\n') && !balance.startsWith("send refused"),
            balance.constData());
        const QList<QByteArray> lines = menu.split('\n');
        QVERIFY2(lines.size() >= 2 && !lines.contains(QByteArray()), menu.constData());
        // The latest answer is the port's own: another port has none yet.
        QCOMPARE(client.QueryInfo(Latest(QStringLiteral("2"))).body, OkBody("port:2;"));
        QCOMPARE(Content(client.QueryInfo(Latest(QStringLiteral("1")))), "port:1;" + menu);
    }

    void listingsFromBegintimePerPort() {
        SimProcess sim(kSimPath, kAnswerAtOnce);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        const QByteArray before = LocalTimeNow(-1);
        const QByteArray first = SendAndRead(client, QStringLiteral("1"), QStringLiteral("*100#"));
        const QByteArray second = SendAndRead(client, QStringLiteral("2"), QStringLiteral("*100#"));
        const QByteArray third = SendAndRead(client, QStringLiteral("2"), QStringLiteral("*555#"));
        const QByteArray fourth = SendAndRead(client, QStringLiteral("3"), QStringLiteral("*100#"));
        // Port 9 is refused and adds no record, so the four sends above hold nums 1 to 4.
        QCOMPARE(client.TaskHandle(TxUssd(QStringLiteral("9"), QStringLiteral("*100#"))).body,
                 OkBody("result:0"));
        // Indexed by num, so slot 0 stays unused.
        QByteArray times[5];
        for (const QJsonValue& entry : client.State().value(QStringLiteral("ussd")).toArray()) {
            const QJsonObject record = entry.toObject();
            const int num = record.value(QStringLiteral("num")).toInt();
            QVERIFY(num >= 1 && num <= 4);
            times[num] = record.value(QStringLiteral("time")).toString().toLatin1();
        }

        // Port 2 holds nums 2 and 3, with port index 1; each record ends in "|E;".
        const QByteArray portTwo = "total:2;1|2|" + times[2] + "|*100#|1|" + second + "|E;1|3|" +
                                   times[3] + "|*555#|1|" + third + "|E;";
        // A begintime just before the first send and one far in the past must give the same
        // listing, while a far-future one below gives "total:0;".
        QCOMPARE(Content(client.QueryInfo(Since(QStringLiteral("2"), QString::fromLatin1(before)))),
                 portTwo);
        QCOMPARE(
            Content(client.QueryInfo(Since(QStringLiteral("2"), QStringLiteral("20000101000000")))),
            portTwo);
        QCOMPARE(
            Content(client.QueryInfo(Since(QStringLiteral("1"), QStringLiteral("20000101000000")))),
            "total:1;0|1|" + times[1] + "|*100#|1|" + first + "|E;");
        QCOMPARE(
            Content(client.QueryInfo(Since(QStringLiteral("3"), QStringLiteral("20000101000000")))),
            "total:1;2|4|" + times[4] + "|*100#|1|" + fourth + "|E;");
        QCOMPARE(
            client.QueryInfo(Since(QStringLiteral("4"), QStringLiteral("20000101000000"))).body,
            OkBody("total:0;"));
        QCOMPARE(
            client.QueryInfo(Since(QStringLiteral("2"), QStringLiteral("20991231235959"))).body,
            OkBody("total:0;"));
    }

    // `port` is a single port, a comma-separated list, or -1 for every port; num -1 means every
    // record on those ports. The fixture holds num 1 on port 1, nums 2 and 3 on port 2, and num 4
    // on port 3.
    void deleteUssd_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("num");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("every record of a port")
            << QStringLiteral("2") << QStringLiteral("-1") << 2 << QList<int>{1, 4};
        QTest::newRow("every record of listed ports")
            << QStringLiteral("1,3") << QStringLiteral("-1") << 2 << QList<int>{2, 3};
        QTest::newRow("every record of every port")
            << QStringLiteral("-1") << QStringLiteral("-1") << 4 << QList<int>{};
        QTest::newRow("one record")
            << QStringLiteral("2") << QStringLiteral("3") << 1 << QList<int>{1, 2, 4};
        // Num 3 belongs to port 2, so deleting it through port 1 removes nothing.
        QTest::newRow("record of another port")
            << QStringLiteral("1") << QStringLiteral("3") << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("unknown record")
            << QStringLiteral("2") << QStringLiteral("99") << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("port without records")
            << QStringLiteral("4") << QStringLiteral("-1") << 0 << QList<int>{1, 2, 3, 4};
    }
    void deleteUssd() {
        QFETCH(QString, port);
        QFETCH(QString, num);
        QFETCH(int, deleted);
        QFETCH(QList<int>, left);
        SimProcess sim(kSimPath, kAnswerAtOnce);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);
        for (const char* fixturePort : {"1", "2", "2", "3"}) {
            QCOMPARE(
                client.TaskHandle(TxUssd(QString::fromLatin1(fixturePort), QStringLiteral("*100#")))
                    .body,
                OkBody("result:1"));
        }

        QCOMPARE(client.TaskHandle(DeleteUssd(port, num)).body,
                 OkBody("result:deleted:" + QByteArray::number(deleted)));

        QCOMPARE(Nums(client.State().value(QStringLiteral("ussd")).toArray()), left);
        // Nums 2 and 3 are the ones on port 2, so counting them in `left` gives the total that
        // port 2's listing must start with.
        const qsizetype leftOnPortTwo = left.count(2) + left.count(3);
        QVERIFY(
            Content(client.QueryInfo(Since(QStringLiteral("2"), QStringLiteral("20000101000000"))))
                .startsWith("total:" + QByteArray::number(leftOnPortTwo) + ";"));
    }

    // Covers every USSD command on both endpoints; with --no-ussd each one must give the same
    // reply.
    void noUssdAnswersTheSameOddReply_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("txussd") << QByteArray("/API/TaskHandle")
                                << TxUssd(QStringLiteral("1"), QStringLiteral("*100#"));
        QTest::newRow("rxussd, latest")
            << QByteArray("/API/QueryInfo") << Latest(QStringLiteral("1"));
        QTest::newRow("rxussd, from begintime")
            << QByteArray("/API/QueryInfo")
            << Since(QStringLiteral("1"), QStringLiteral("20000101000000"));
        QTest::newRow("deleteussd") << QByteArray("/API/TaskHandle")
                                    << DeleteUssd(QStringLiteral("-1"), QStringLiteral("-1"));
    }
    void noUssdAnswersTheSameOddReply() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        SimProcess sim(kSimPath, kAnswerAtOnce + QStringList{QStringLiteral("--no-ussd")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const SimClient client(sim);

        const SimReply reply = client.Post(path.toStdString(), body);

        // The error is carried in the content of a 200 reply, not in the HTTP status.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, kNoUssdBody);
        // No record is made, and port info still answers normally: eight ports, all in state 0.
        QCOMPARE(client.State().value(QStringLiteral("ussd")).toArray(), QJsonArray());
        QCOMPARE(client.QueryInfo(Event(QStringLiteral("getportinfo"))).body,
                 OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(SimUssdTest)
#include "tst_sim_ussd.moc"
