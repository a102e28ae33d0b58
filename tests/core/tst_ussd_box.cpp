/*
 * Exercises UssdBox, a table model of one port's USSD records fetched from a scripted gateway,
 * with one begin-time file per port in a temporary work directory. FetchRecords posts an rxussd
 * query with the stored begin time, walks the reply into rows, appends them and moves the begin
 * time to the newest record. DeleteChecked sends one deleteussd per ticked row, then refetches
 * from the beginning. ChangePort and ResetStartPortBeginTime reset begin-time files. Each test
 * checks the server's recorded requests, the rows, the files, the user messages and the run log.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "fixed_clock.h"
#include "model_rows.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "test_console.h"
#include "ussd/ussd_box.h"

namespace {

// The notifier text for a post that fails outright; fetch and delete failures share it.
const QString kPostError = QStringLiteral("Post error! Please check the connection with the device!");
// Fourteen zeros: the begin time a reset writes, and the one sent when no file exists.
const QByteArray kFromTheBeginning = "00000000000000";

// Wraps reply content in the gateway's success JSON.
std::string Reply(const std::string& content) {
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

// The /API/QueryInfo body a fetch is expected to send for `port` and `beginTime`.
std::string RxUssd(int port, const std::string& beginTime) {
    return "{\"event\":\"rxussd\",\"port\":\"" + std::to_string(port) + "\",\"begintime\":\"" +
           beginTime + "\"}";
}

// The /API/TaskHandle body expected when record `num` is deleted; the port is passed as the text
// the row shows.
std::string DeleteUssd(const std::string& port, const std::string& num) {
    return "{\"event\":\"deleteussd\",\"port\":\"" + port + "\",\"num\":\"" + num + "\"}";
}

QString BeginTimeFile(int port) { return UssdBox::BeginTimeFileName(port); }

// A console on a temporary directory with the USSD box on `port`, set to
// talk to `address`.
struct Console : TestConsole {
    // Stores the scripted server's address in the session settings, so the box's requests reach
    // it.
    Console(const QString& address, std::uint8_t port) : box(session, port) {
        ConnectionSettings settings;
        settings.serverIp = address;
        session.Settings().Store(settings);
    }
    // Each row as "num|port|time|send body|state|recv body".
    QStringList Rows() const { return ModelRows(box); }

    UssdBox box;
};

// Two records of port 2, the newer one first.
const std::string kTwoRecords =
    "total:2;1|15|20161208101500|*100#|1|Balance 5.00|E;1|16|20161208101459|*101#|0|No bundle|E;";
// After the head up to the first ';', each record reads "port|num|time|send|state|recv|E". The row
// shows the port field plus one (1 becomes 2), the time reformatted, and state 1 as succeed, 0 as
// fail.
const QStringList kTwoRows{"15|2|2016-12-08 10:15:00|*100#|succeed|Balance 5.00",
                           "16|2|2016-12-08 10:14:59|*101#|fail|No bundle"};

ScriptedReply Answer(const std::string& body) { return {200, body, {}, false}; }

// The gateway's `refusal`, or else an exchange that fails: the connection
// closes unanswered.
ScriptedReply Failure(bool refused, const std::string& refusal) {
    return refused ? Answer(refusal) : ScriptedReply{200, {}, {}, true};
}

// A console with port 2's two records fetched from a scripted gateway, which
// answers the requests after that fetch with `next`.
struct TwoRowsFetched {
    // Queues the first fetch's reply before `next`, because the server answers in queue order.
    // `fetched` is false if that fetch failed or its rows differ, and every user asserts it first.
    explicit TwoRowsFetched(const std::vector<ScriptedReply>& next = {}) {
        server.QueueBody(Reply(kTwoRecords));
        for (const ScriptedReply& reply : next) server.Queue(reply);
        fetched = console.box.FetchRecords() && console.Rows() == kTwoRows;
    }
    ScriptedServer server;
    // Declared after `server`, so the server already exists and has an address when the console is
    // built.
    Console console{server.Address(), 2};
    bool fetched = false;
};

}  // namespace

class UssdBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once before any test function, so the HTTP transport is set up before the
    // first request.
    void initTestCase() { InitHttpTransport(); }

    void fetchWalksTheReply_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("beginTime");  // the begin-time file before, "" for none
        QTest::addColumn<std::string>("content");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("beginTimeAfter");
        // The newest time, 101500, becomes the begin time, while the rows keep reply order.
        QTest::newRow("two records in reply order, the newest moves the begin time")
            << 2 << QByteArray() << kTwoRecords << kTwoRows << QByteArray("20161208101500");
        // Only a state of exactly "1" succeeds; "2" and " 1" fail. The begin time becomes the
        // newest of the four times, 101459, not the last one.
        QTest::newRow("port 0 shows as 1, states other than 1 fail")
            << 1 << QByteArray()
            << std::string("x;0|1|20161208101400|a|0|r0|E;0|2|20161208101459|b|2|r2|E;"
                           "0|3|20161208101300|c|1|r1|E;0|4|20161208101200|d| 1|r3|E;")
            << QStringList{"1|1|2016-12-08 10:14:00|a|fail|r0", "2|1|2016-12-08 10:14:59|b|fail|r2",
                           "3|1|2016-12-08 10:13:00|c|succeed|r1", "4|1|2016-12-08 10:12:00|d|fail|r3"}
            << QByteArray("20161208101459");
        // Everything between the state and the closing "|E" is the receive body, bars included.
        QTest::newRow("a receive body with bars is shown whole")
            << 3 << QByteArray() << std::string("x;2|9|20161208101500|*1#|1|a|b|c|E;")
            << QStringList{"9|3|2016-12-08 10:15:00|*1#|succeed|a|b|c"} << QByteArray("20161208101500");
        // The walk ends at the "|E", so the later record is never read and the stored begin time
        // stays.
        QTest::newRow("a rest starting with |E ends the walk")
            << 4 << QByteArray("20161208000000")
            << std::string("x;|E;3|5|20161208101500|a|1|b|E;") << QStringList()
            << QByteArray("20161208000000");
        // The begin time only moves forward: a 2016 record under a 2017 begin time is listed but
        // does not lower it.
        QTest::newRow("an older record is listed, the begin time stays")
            << 5 << QByteArray("20170101000000") << std::string("x;4|5|20161208101500|a|1|b|E;")
            << QStringList{"5|5|2016-12-08 10:15:00|a|succeed|b"} << QByteArray("20170101000000");
        // Times of 10 digits, 14 characters with a letter, or 15 digits are shown as received and
        // never become the begin time.
        QTest::newRow("a time that is not 14 digits is shown as it came and moves nothing")
            << 6 << QByteArray()
            << std::string("x;5|1|2016120810|a|1|b|E;5|2|2016120810150X|a|1|b|E;5|3|201612081015001|a|1|b|E;")
            << QStringList{"1|6|2016120810|a|succeed|b", "2|6|2016120810150X|a|succeed|b",
                           "3|6|201612081015001|a|succeed|b"}
            << QByteArray();
        // With too few bars the port field still reads (6 shows as 7), while num, time and send
        // are empty, the state reads fail and the rest becomes the receive body.
        QTest::newRow("a record short of bars gives its rest to the receive body")
            << 7 << QByteArray() << std::string("x;6|lost|E;") << QStringList{"|7|||fail|lost"}
            << QByteArray();
        // Without a ';' there is no record part, so nothing is listed and the begin time stays.
        QTest::newRow("no head separator, nothing listed")
            << 8 << QByteArray("20161208000000") << std::string("1|5|20161208101500|a|1|b|E;")
            << QStringList() << QByteArray("20161208000000");
        // A box on port 0 asks from the beginning with port 0 and writes no begin-time file, yet
        // each row still shows its record's port plus one.
        QTest::newRow("no box port: from the beginning, no file")
            << 0 << QByteArray() << std::string("x;0|5|20161208101500|a|1|b|E;")
            << QStringList{"5|1|2016-12-08 10:15:00|a|succeed|b"} << QByteArray();
    }
    void fetchWalksTheReply() {
        QFETCH(int, port);
        QFETCH(QByteArray, beginTime);
        QFETCH(std::string, content);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, beginTimeAfter);
        ScriptedServer server;
        server.QueueBody(Reply(content));
        Console console(server.Address(), std::uint8_t(port));
        // An empty beginTime column means no file, so the request must carry kFromTheBeginning.
        if (!beginTime.isEmpty()) console.Write(BeginTimeFile(port), beginTime);

        QVERIFY(console.box.FetchRecords());

        // Each fetch sends exactly one request.
        const std::vector<RecordedRequest> requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        const QByteArray sent = beginTime.isEmpty() ? kFromTheBeginning : beginTime;
        QCOMPARE(requests[0].body, RxUssd(port, sent.toStdString()));
        QCOMPARE(console.Rows(), rows);
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(port)), beginTimeAfter);
        // Reading the begin time creates the file of a real port.
        QCOMPARE(console.dir.Exists(BeginTimeFile(port)), port != 0);
        // A successful fetch shows no message.
        QCOMPARE(console.notifier.texts, QStringList());
    }

    void theNextFetchAsksFromTheNewBeginTimeAndAppends() {
        // The second reply holds one record newer than the first fetch's newest.
        TwoRowsFetched two({Answer(Reply("total:1;1|17|20161208101600|*102#|1|Later|E;"))});
        QVERIFY(two.fetched);
        Console& console = two.console;
        // The tester checks that the model's signals and indexes stay consistent while rows are
        // appended.
        QAbstractItemModelTester tester(&console.box);
        // Ticks row 1 to show that appending keeps existing check states.
        console.box.SetChecked(1, true);
        QSignalSpy inserted(&console.box, &QAbstractItemModel::rowsInserted);

        QVERIFY(console.box.FetchRecords());

        QCOMPARE(two.server.Requests().at(1).body, RxUssd(2, "20161208101500"));
        QCOMPARE(console.Rows(), kTwoRows + QStringList{"17|2|2016-12-08 10:16:00|*102#|succeed|Later"});
        // A single insertion with first and last both 2: only the new row is added, and the
        // existing ones are untouched.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 2);
        QCOMPARE(inserted[0][2].toInt(), 2);
        QVERIFY(console.box.Row(1).checked);
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101600"));
    }

    // A failed fetch changes neither the list nor the begin time.
    void fetchFailuresChangeNothing_data() {
        QTest::addColumn<bool>("refused");  // else the connection closes unanswered
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("logged");
        // A closed connection shows kPostError and logs a line naming RecvUSSD. A refusal shows
        // nothing to the user and logs the reply body.
        QTest::newRow("post fails") << false << QStringList{kPostError}
                                    << "post error in RecvUSSD !\r\n";
        QTest::newRow("reply refused") << true << QStringList() << "{\"result\":\"error\"}";
    }
    void fetchFailuresChangeNothing() {
        QFETCH(bool, refused);
        QFETCH(QStringList, messages);
        QFETCH(QString, logged);
        // The first fetch succeeds; only the second meets the failure.
        TwoRowsFetched two({Failure(refused, "{\"result\":\"error\"}")});
        QVERIFY(two.fetched);
        Console& console = two.console;

        QVERIFY(!console.box.FetchRecords());

        // Two requests, the first fetch and the failed one, with no retry.
        QCOMPARE(two.server.Requests().size(), size_t(2));
        QCOMPARE(console.Rows(), kTwoRows);
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101500"));
        QCOMPARE(console.notifier.texts, messages);
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({logged}));
    }

    void changePortResetsTheBeginTimes_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("lastReset");
        // A new port up to 16, or port 0, resets files 1 to 16; a port above 16 resets 1 to 32.
        // Files outside the range keep their time.
        QTest::newRow("port 5 resets 1 to 16") << 5 << 16;
        QTest::newRow("port 16 resets 1 to 16") << 16 << 16;
        QTest::newRow("port 17 resets all") << 17 << 32;
        QTest::newRow("port 20 resets all") << 20 << 32;
        QTest::newRow("no port resets 1 to 16") << 0 << 16;
    }
    void changePortResetsTheBeginTimes() {
        QFETCH(int, port);
        QFETCH(int, lastReset);
        TwoRowsFetched two;
        QVERIFY(two.fetched);
        Console& console = two.console;
        // Gives every file a non-zero time, so a reset shows up as kFromTheBeginning.
        for (int file = 1; file <= 32; ++file) console.Write(BeginTimeFile(file), "20161208101501");

        console.box.ChangePort(std::uint8_t(port));

        QCOMPARE(console.box.Port(), std::uint8_t(port));
        // Changing the port clears the list.
        QCOMPARE(console.box.rowCount(), 0);
        for (int file = 1; file <= 32; ++file) {
            const QByteArray expected = file <= lastReset ? kFromTheBeginning : "20161208101501";
            QCOMPARE(console.dir.ReadBytes(BeginTimeFile(file)), expected);
        }
        // No file is created for port 0.
        QVERIFY(!console.dir.Exists(BeginTimeFile(0)));
        // Changing the port sends no request; the one recorded is the initial fetch.
        QCOMPARE(two.server.Requests().size(), size_t(1));
    }

    // Only "unusable" (11) blocks a port; a box without a port is not checked.
    void receiveRefusesOnlyAnUnusablePort_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fetched");
        // Port 3's state is read from portState[2], so index 0 holds port 1.
        QTest::newRow("unusable") << 3 << 11 << false;
        QTest::newRow("need PIN") << 3 << 14 << true;
        QTest::newRow("need PUK") << 3 << 15 << true;
        QTest::newRow("idle") << 3 << 0 << true;
        QTest::newRow("no port") << 0 << 11 << true;
    }
    void receiveRefusesOnlyAnUnusablePort() {
        QFETCH(int, port);
        QFETCH(int, state);
        QFETCH(bool, fetched);
        ScriptedServer server;
        server.QueueBody(Reply("total:0;"));
        Console console(server.Address(), std::uint8_t(port));
        // Zeroes every state, then sets port 3's. For the no-port row every state is 11, which
        // shows that none is consulted.
        console.session.Ports().portState.fill(0);
        console.session.Ports().portState[2] = std::uint16_t(state);
        if (port == 0) console.session.Ports().portState.fill(11);

        QCOMPARE(console.box.Receive(), fetched);

        // A refused receive sends no request and shows "The port is unavailable!".
        QCOMPARE(server.Requests().size(), size_t(fetched ? 1 : 0));
        QCOMPARE(console.notifier.texts,
                 fetched ? QStringList() : QStringList{"The port is unavailable!"});
    }

    void deleteCheckedDeletesEachTickedRowThenFetchesAll() {
        ScriptedServer server;
        // Three records at 101500, 101600 and 101700; rows 0 and 2 (num 5 and 7) are ticked below.
        server.QueueBody(Reply("x;0|5|20161208101500|a|1|b|E;0|6|20161208101600|c|1|d|E;"
                               "0|7|20161208101700|e|0|f|E;"));
        // One reply per delete, then one for the refetch.
        server.QueueBody(Reply("result:deleted:1"));
        server.QueueBody(Reply("result:deleted:1"));
        server.QueueBody(Reply("total:1;0|6|20161208101600|c|1|d|E;"));
        Console console(server.Address(), 1);
        QVERIFY(console.box.FetchRecords());
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), QByteArray("20161208101700"));
        console.box.SetChecked(0, true);
        console.box.SetChecked(2, true);

        // Deletes go in row order, each with the shown port "1". The refetch then asks from
        // fourteen zeros rather than from 101700.
        QVERIFY(console.box.DeleteChecked());

        const std::vector<RecordedRequest> requests = server.Requests();
        QCOMPARE(requests.size(), size_t(4));
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[1].body, DeleteUssd("1", "5"));
        QCOMPARE(requests[2].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[2].body, DeleteUssd("1", "7"));
        QCOMPARE(requests[3].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[3].body, RxUssd(1, "00000000000000"));
        QCOMPARE(console.Rows(), QStringList{"6|1|2016-12-08 10:16:00|c|succeed|d"});
        QVERIFY(!console.box.Row(0).checked);
        // The refetch replaces the list and clears the ticks. Its newest time, 101600, replaces
        // 101700, so here the begin time moves back.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), QByteArray("20161208101600"));
        QCOMPARE(console.notifier.texts, QStringList());
    }

    void deleteCheckedWithNothingTickedFetchesFromTheBeginning() {
        TwoRowsFetched two({Answer(Reply("total:0;"))});
        QVERIFY(two.fetched);
        Console& console = two.console;

        // With nothing ticked no delete is sent, but the refetch from the beginning still runs and
        // replaces the list.
        QVERIFY(console.box.DeleteChecked());

        QCOMPARE(two.server.Requests().size(), size_t(2));
        QCOMPARE(two.server.Requests()[1].body, RxUssd(2, "00000000000000"));
        QCOMPARE(console.box.rowCount(), 0);
        // An empty refetch leaves the begin time at kFromTheBeginning.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), kFromTheBeginning);
    }

    void deleteCheckedStopsAtTheFirstFailure_data() {
        QTest::addColumn<bool>("refused");  // else the connection closes unanswered
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // A closed connection shows kPostError and logs a line naming DeleteUSSD. A refused reply
        // shows "Decode error!" and logs the reply body.
        QTest::newRow("post fails") << false << kPostError << "post error in DeleteUSSD!\r\n";
        QTest::newRow("reply refused") << true << "Decode error!" << "{\"result\":\"busy\"}";
    }
    void deleteCheckedStopsAtTheFirstFailure() {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        TwoRowsFetched two({Failure(refused, "{\"result\":\"busy\"}")});
        QVERIFY(two.fetched);
        Console& console = two.console;
        console.box.SetChecked(0, true);
        console.box.SetChecked(1, true);

        // Stops after the first ticked row's delete (num 15): the second is never sent, and no
        // refetch follows.
        QVERIFY(!console.box.DeleteChecked());

        QCOMPARE(two.server.Requests().size(), size_t(2));
        QCOMPARE(two.server.Requests()[1].body, DeleteUssd("2", "15"));
        QCOMPARE(console.notifier.texts, QStringList{message});
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({logged}));
        QCOMPARE(console.Rows(), kTwoRows);
        // The list and the begin time stay as the first fetch left them.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101500"));
    }

    // A delete without a port or a record number could reach every record
    // there is: a ticked row without them stops it all.
    void deleteCheckedSendsNothingForAGarbledRow_data() {
        QTest::addColumn<std::string>("garbled");  // a record of the reply
        QTest::newRow("no port") << std::string("|5|20161208101500|a|1|b|E;");
        QTest::newRow("no record number") << std::string("0||20161208101500|a|1|b|E;");
        QTest::newRow("no bars at all") << std::string("garbled|E;");
    }
    void deleteCheckedSendsNothingForAGarbledRow() {
        QFETCH(std::string, garbled);
        ScriptedServer server;
        // The garbled record becomes row 0, followed by a valid one.
        server.QueueBody(Reply("x;" + garbled + "0|6|20161208101600|c|1|d|E;"));
        Console console(server.Address(), 1);
        QVERIFY(console.box.FetchRecords());
        const QStringList rows = console.Rows();
        // The valid row is ticked first; tick order does not matter, and the garbled row still
        // blocks every delete.
        console.box.SetChecked(1, true);
        console.box.SetChecked(0, true);

        QVERIFY(!console.box.DeleteChecked());

        QCOMPARE(console.notifier.texts,
                 QStringList{"A ticked record has no port or record number, so it cannot be deleted on the device!"});
        // The only request is the initial fetch, so the check runs before any delete is sent.
        QCOMPARE(server.Requests().size(), size_t(1));
        QCOMPARE(console.Rows(), rows);
    }

    // The next fetch asks from the newest time itself; what the list has of
    // that second is not added twice.
    void theNewestSecondIsAskedAgainWithoutDuplicates() {
        // The reply repeats record 15 and adds record 17 in the same second, 101500.
        TwoRowsFetched two({Answer(Reply("total:2;1|15|20161208101500|*100#|1|Balance 5.00|E;"
                                         "1|17|20161208101500|*102#|1|Late|E;"))});
        QVERIFY(two.fetched);

        QVERIFY(two.console.box.FetchRecords());

        QCOMPARE(two.server.Requests().at(1).body, RxUssd(2, "20161208101500"));
        // Only record 17 is appended; record 15, already listed, is not added again.
        QCOMPARE(two.console.Rows(), kTwoRows + QStringList{"17|2|2016-12-08 10:15:00|*102#|succeed|Late"});
    }

    // A begin time that cannot be written fails the fetch, and says where.
    void aBeginTimeThatCannotBeWrittenFailsTheFetch() {
        ScriptedServer server;
        server.QueueBody(Reply(kTwoRecords));
        Console console(server.Address(), 2);
        // A directory at the file's path makes writing the file fail.
        QVERIFY(console.dir.Dir().mkdir(BeginTimeFile(2)));

        QVERIFY(!console.box.FetchRecords());

        QCOMPARE(console.notifier.texts.size(), 1);
        // The message starts with port 2's file name, and the reason follows in parentheses.
        QVERIFY2(console.notifier.texts[0].startsWith(QStringLiteral("Config_Ussd_2.txt could not be written (")),
                 qPrintable(console.notifier.texts[0]));
    }

    void deleteCheckedOnAnEmptyBoxSaysSo() {
        ScriptedServer server;
        Console console(server.Address(), 2);
        // On an empty box, delete sends nothing, shows a message and leaves the begin time
        // untouched.
        console.Write(BeginTimeFile(2), "20161208101501");

        QVERIFY(!console.box.DeleteChecked());

        QCOMPARE(console.notifier.texts, QStringList{"The box is empty"});
        QCOMPARE(server.Requests().size(), size_t(0));
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101501"));
    }

    void selectionShowsBothBodiesWhole() {
        // Bodies of 600 and 1504 characters, the receive body with a newline, must come back
        // untruncated.
        const QString sendBody(600, u's');
        const QString recvBody = QString(1500, u'r') + QStringLiteral("\nend");
        ScriptedServer server;
        server.QueueBody(Reply("x;1|15|20161208101500|" + sendBody.toStdString() + "|1|" +
                               recvBody.toStdString() + "|E;"));
        Console console(server.Address(), 2);
        QVERIFY(console.box.FetchRecords());

        // The layout is "Sendbody: ", the body, " \r\nRecvbody: ", the body, then two spaces.
        QCOMPARE(console.box.SelectionText(0),
                 "Sendbody: " + sendBody + " \r\nRecvbody: " + recvBody + "  ");
        // A row of -1 gives the same layout with empty bodies.
        QCOMPARE(console.box.SelectionText(-1), QStringLiteral("Sendbody:  \r\nRecvbody:   "));
    }

    void thePageEndResetsPortOneOnly() {
        // The box is on port 7, yet the reset touches only port 1's file.
        Console console(QStringLiteral("127.0.0.1:1"), 7);
        console.Write(BeginTimeFile(1), "20161208101501");
        console.Write(BeginTimeFile(7), "20161208101501");

        console.box.ResetStartPortBeginTime();

        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), kFromTheBeginning);
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(7)), QByteArray("20161208101501"));
    }

    void columnsAndCheckBoxes() {
        TwoRowsFetched two;
        QVERIFY(two.fetched);
        Console& console = two.console;
        QAbstractItemModelTester tester(&console.box);

        QStringList headers;
        for (int column = 0; column < console.box.columnCount(); ++column)
            headers << console.box.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // Six columns, in the order of the row strings, and only column 0 is checkable.
        QCOMPARE(headers, QStringList({"num", "port", "time", "send body", "state", "recv body"}));
        QVERIFY(console.box.flags(console.box.index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(console.box.flags(console.box.index(0, 1)) & Qt::ItemIsUserCheckable));
        // Setting the check state through the model updates Row(1).checked, and other rows stay
        // unchecked.
        QVERIFY(console.box.setData(console.box.index(1, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(console.box.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(console.box.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(console.box.Row(1).checked);
    }
};

QTEST_GUILESS_MAIN(UssdBoxTest)
#include "tst_ussd_box.moc"
