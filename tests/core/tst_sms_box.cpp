/*
 * Exercises SmsBox, the list model of a received or a sent message box, against a ScriptedServer
 * and a temporary work directory. Receive posts a QueryInfo request with the stored begin time,
 * puts the reply's records on top of the list, saves the box file and advances the begin time.
 * LoadBox and SaveBox read and write the box file with its escapes, and DeleteChecked posts one
 * delete per ticked row, then reloads from the start. Most tests call LoadBox before acting on the
 * box. Failures must leave the list and both files as they were and report through the notifier or
 * the run log.
 */
#include <QSignalSpy>
#include <QtTest>

#include "api/utf16le.h"
#include "dead_ends.h"
#include "fixed_clock.h"
#include "list_file_bytes.h"
#include "model_rows.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/sms_box.h"
#include "temp_work_dir.h"
#include "test_console.h"

namespace {

// Wraps content in a successful reply; content goes in unescaped, so the cases keep double quotes
// out of it.
std::string Reply(const std::string& content) {
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

// A console on a temporary directory with one box, set to talk to `address`.
struct Console : TestConsole {
    // The bool picks the sent or received kind. Only serverIp is set, so the rest of
    // ConnectionSettings keeps its defaults.
    Console(bool sent, const QString& address) : box(session, sent ? kSentSmsBox : kReceivedSmsBox) {
        ConnectionSettings settings;
        settings.serverIp = address;
        session.Settings().Store(settings);
    }
    // Kind() holds the file names as UTF-16 text; for the received box these are recvsms.txt and
    // Config.txt, as later cases show.
    QString BoxFile() const { return QString::fromUtf16(box.Kind().boxFileName); }
    QString BeginTimeFile() const { return QString::fromUtf16(box.Kind().beginTimeFileName); }
    // Each row as "num|phonenum|port|message body|time[|from]".
    QStringList Rows() const { return ModelRows(box); }

    SmsBox box;
};

// In the box file the order is num|phonenum|port|time|body, while Rows() puts the body before the
// time. So the first line lists as 0|10010|4|a:b|2012-12-25 17:00:59, with its colon kept in the
// body.
const QString kTwoRows = QStringLiteral("0|10010|4|2012-12-25 17:00:59|a:b\r\n1|10086|3|2012-12-25 17:00:00|hi\r\n");

}  // namespace

class SmsBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any case posts to a server.
    void initTestCase() { InitHttpTransport(); }

    void receiveWalksTheReply_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QByteArray>("beginTime");  // the begin-time file before, "" for none
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("beginTimeAfter");
        // Everything up to the first ';' is skipped, and records end in |E. A received record
        // reads time:port:phonenum:body, with the body taking the rest, colons included, so
        // 20121225170059:4:10010:a:b lists port 4, number 10010 and body a:b. The last record
        // lands on row 0, and the newest 14-digit time becomes the begin time.
        QTest::newRow("two records, the last on top")
            << false << QByteArray()
            << "x;20121225170000:3:10086:hi|E;20121225170059:4:10010:a:b|E"
            << QStringList{"0|10010|4|a:b|2012-12-25 17:00:59", "1|10086|3|hi|2012-12-25 17:00:00"}
            << QByteArray("20121225170059");
        // The empty record stops the walk, so the later record is neither listed nor counted for
        // the begin time.
        QTest::newRow("an empty record ends the walk")
            << false << QByteArray()
            << "x;20121225170000:3:10086:hi|E;|E;20121225170059:4:10010:late|E;"
            << QStringList{"0|10086|3|hi|2012-12-25 17:00:00"} << QByteArray("20121225170000");
        // The begin time only moves forward; 2012 is older than the stored 2016 value, which is
        // kept.
        QTest::newRow("an older record is listed, the begin time stays")
            << false << QByteArray("20161208000000") << "x;20121225170000:3:10086:old|E;"
            << QStringList{"0|10086|3|old|2012-12-25 17:00:00"} << QByteArray("20161208000000");
        // A 10-digit time is listed as it came, unformatted, and a record with no colon lists only
        // its body. Neither gives a 14-digit time, so the begin-time file stays empty.
        QTest::newRow("times that are not 14 digits never move the begin time")
            << false << QByteArray() << "x;2012122517:3:10086:short|E;no colon at all|E;"
            << QStringList{"0|||no colon at all|", "1|10086|3|short|2012122517"} << QByteArray();
        // Nothing follows the prefix's ';', so no row is listed and the stored begin time is
        // untouched.
        QTest::newRow("no records after the prefix")
            << false << QByteArray("20161208000000") << "total:0;" << QStringList()
            << QByteArray("20161208000000");
        // A sent record has a fifth field: time:port:phonenum:code:body. Here code 1 lists as
        // EMAIL, 2 as API, and 7 or an empty code as ---.
        QTest::newRow("sent box channels")
            << true << QByteArray()
            << "x;20161208101500:1:555:1:by mail|E;20161208101501:2:556:7:odd|E;"
               "20161208101502:2:557::empty|E;20161208101503:2:558:2:a:b|E;"
            << QStringList{"0|558|2|a:b|2016-12-08 10:15:03|API",
                           "1|557|2|empty|2016-12-08 10:15:02|---",
                           "2|556|2|odd|2016-12-08 10:15:01|---",
                           "3|555|1|by mail|2016-12-08 10:15:00|EMAIL"}
            << QByteArray("20161208101503");
        // With four fields the fourth is taken as the body, and the channel shows ---.
        QTest::newRow("sent box record of four fields")
            << true << QByteArray() << "x;20161208101500:1:555:no code here|E;"
            << QStringList{"0|555|1|no code here|2016-12-08 10:15:00|---"} << QByteArray("20161208101500");
    }
    void receiveWalksTheReply() {
        QFETCH(bool, sent);
        QFETCH(QByteArray, beginTime);
        QFETCH(QString, content);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, beginTimeAfter);
        ScriptedServer server;
        server.QueueBody(Reply(content.toStdString()));
        Console console(sent, server.Address());
        if (!beginTime.isEmpty()) console.Write(console.BeginTimeFile(), beginTime);
        QVERIFY(console.box.LoadBox());

        QVERIFY(console.box.Receive());

        const std::string event = sent ? "querysxsms" : "queryrxsms";
        // Without a begin-time file the request asks from fourteen zeros.
        const std::string begin = beginTime.isEmpty() ? "00000000000000" : beginTime.toStdString();
        QCOMPARE(server.Requests().at(0).path, std::string("/API/QueryInfo"));
        QCOMPARE(server.Requests().at(0).body,
                 "{\"event\":\"" + event + "\",\"begintime\":\"" + begin + "\"}");
        QCOMPARE(console.Rows(), rows);
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), beginTimeAfter);
        // A sent box never writes Config.txt, the received box's begin-time file.
        QVERIFY(!console.dir.Exists(QStringLiteral("Config.txt")) || !sent);
    }

    void newRowsGoOnTopAsOneBlock() {
        ScriptedServer server;
        server.QueueBody(Reply("x;20121225170100:1:3:new1|E;20121225170200:2:4:new2|E;"));
        Console console(false, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        QVERIFY(console.box.LoadBox());
        console.box.SetChecked(1, true);
        // Counts rowsInserted signals; the two new rows must arrive in one signal covering rows 0
        // to 1, not as two inserts.
        QSignalSpy inserted(&console.box, &QAbstractItemModel::rowsInserted);

        QVERIFY(console.box.Receive());

        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(inserted[0][2].toInt(), 1);
        QCOMPARE(console.Rows(), QStringList({"0|4|2|new2|2012-12-25 17:02:00",
                                              "1|3|1|new1|2012-12-25 17:01:00",
                                              "2|10010|4|a:b|2012-12-25 17:00:59",
                                              "3|10086|3|hi|2012-12-25 17:00:00"}));
        // The tick set on row 1 before the fetch moves with that row to position 3.
        QVERIFY(console.box.Row(3).checked);
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()),
                 ListFileBytes(QStringLiteral("0|4|2|2012-12-25 17:02:00|new2\r\n1|3|1|2012-12-25 17:01:00|new1\r\n"
                                         "2|10010|4|2012-12-25 17:00:59|a:b\r\n3|10086|3|2012-12-25 17:00:00|hi\r\n")));
    }

    // "num" belongs to the position: what the file gave each line while the
    // list is as loaded, the position itself for positions added since and in
    // every file saved.
    void numsStayWithTheirPositions() {
        ScriptedServer server;
        server.QueueBody(Reply("x;20121225170100:1:3:new1|E;20121225170200:2:4:new2|E;"));
        Console console(false, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(QStringLiteral("5|10010|4|2012-12-25 17:00:59|a:b\r\n"
                                                                 "x|10086|3|2012-12-25 17:00:00|hi\r\n")));
        QVERIFY(console.box.LoadBox());
        QCOMPARE(console.Rows(), QStringList({"5|10010|4|a:b|2012-12-25 17:00:59",
                                              "x|10086|3|hi|2012-12-25 17:00:00"}));

        QVERIFY(console.box.Receive());

        // The new rows at 0 and 1 show the loaded nums 5 and x, while the loaded rows, now at 2
        // and 3, show their positions.
        QCOMPARE(console.Rows(), QStringList({"5|4|2|new2|2012-12-25 17:02:00",
                                              "x|3|1|new1|2012-12-25 17:01:00",
                                              "2|10010|4|a:b|2012-12-25 17:00:59",
                                              "3|10086|3|hi|2012-12-25 17:00:00"}));
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()),
                 ListFileBytes(QStringLiteral("0|4|2|2012-12-25 17:02:00|new2\r\n1|3|1|2012-12-25 17:01:00|new1\r\n"
                                         "2|10010|4|2012-12-25 17:00:59|a:b\r\n3|10086|3|2012-12-25 17:00:00|hi\r\n")));
    }

    // A failed fetch changes neither the list nor either file.
    void receiveFailuresChangeNothing_data() {
        QTest::addColumn<bool>("refused");  // else the connection is refused
        QTest::addColumn<QString>("logged");
        // Connecting to the refusing port makes the post fail, and the logged line names RecvSMS.
        QTest::newRow("post fails") << false << "post error in RecvSMS!\r\n";
        // The server answers with result error, and the run log gets that body as it came.
        QTest::newRow("reply refused") << true << "{\"result\":\"error\"}";
    }
    void receiveFailuresChangeNothing() {
        QFETCH(bool, refused);
        QFETCH(QString, logged);
        ScriptedServer server;
        RefusingPort refusing;
        server.QueueBody("{\"result\":\"error\"}");
        Console console(false, refused ? server.Address() : refusing.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        // These begin-time bytes must come back unchanged.
        console.Write(console.BeginTimeFile(), "20121225170060");
        QVERIFY(console.box.LoadBox());

        QVERIFY(!console.box.Receive());

        QCOMPARE(console.box.rowCount(), 2);
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), ListFileBytes(kTwoRows));
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), QByteArray("20121225170060"));
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({logged}));
        // A failed fetch shows the operator nothing; it goes to the run log only.
        QVERIFY(console.notifier.texts.isEmpty());
    }

    // A fetch whose rows or begin time cannot be written takes nothing in: the
    // operator hears which file, and the next fetch asks from the same time
    // and gets the same messages, once.
    void aFailedWriteMovesNothingAndTheNextFetchGetsTheSame_data() {
        QTest::addColumn<QString>("blocked");  // the file a directory takes the place of
        QTest::addColumn<int>("rowsAfterFailure");
        // Blocking the box file keeps the list at its two loaded rows.
        QTest::newRow("the box file") << "recvsms.txt" << 2;
        // Blocking the begin-time file still lists the four rows, so the retry below must add none
        // of them again.
        QTest::newRow("the begin-time file") << "Config.txt" << 4;
    }
    void aFailedWriteMovesNothingAndTheNextFetchGetsTheSame() {
        QFETCH(QString, blocked);
        QFETCH(int, rowsAfterFailure);
        const std::string reply = Reply("x;20121225170100:1:3:new1|E;20121225170200:2:4:new2|E;");
        ScriptedServer server;
        server.QueueBody(reply);
        server.QueueBody(reply);
        Console console(false, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        QVERIFY(console.box.LoadBox());
        // Config.txt need not exist yet, so only its removal may fail; recvsms.txt was written
        // above and must go.
        QVERIFY(QFile::remove(console.dir.FilePath(blocked)) || blocked == u"Config.txt");
        // A directory of the same name makes opening that file for writing fail.
        QVERIFY(console.dir.Dir().mkdir(blocked));

        QVERIFY(!console.box.Receive());

        QCOMPARE(console.notifier.texts.size(), 1);
        QVERIFY2(console.notifier.texts[0].startsWith(blocked + QStringLiteral(" could not be written (")),
                 qPrintable(console.notifier.texts[0]));
        QCOMPARE(console.box.rowCount(), rowsAfterFailure);

        QVERIFY(console.dir.Dir().rmdir(blocked));
        QVERIFY(console.box.Receive());

        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        // The retry asks with the same begin time, so the failed fetch did not move it.
        QCOMPARE(requests[1].body, requests[0].body);
        QCOMPARE(console.Rows(), QStringList({"0|4|2|new2|2012-12-25 17:02:00", "1|3|1|new1|2012-12-25 17:01:00",
                                              "2|10010|4|a:b|2012-12-25 17:00:59",
                                              "3|10086|3|hi|2012-12-25 17:00:00"}));
        // After the retry the begin time is the newer of the two records, 17:02:00.
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), QByteArray("20121225170200"));
    }

    // Anyone can text the gateway a body that reads as one more record: a
    // time more than a day ahead of the clock is listed, but moves nothing.
    void aTimeFarAheadNeverMovesTheBeginTime_data() {
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QByteArray>("beginTime");
        QTest::addColumn<QString>("logged");  // empty: nothing
        // Against a clock of 2016-12-09 09:05:03 the limit is 2016-12-10 09:05:03, inclusive. One
        // second past it is refused and logged.
        QTest::newRow("the year 9999") << "99991231235959" << QByteArray("20121225170000")
                                       << "ignored a begin time in the future: 99991231235959\r\n";
        QTest::newRow("a day and a second ahead") << "20161210090504" << QByteArray("20121225170000")
                                                  << "ignored a begin time in the future: 20161210090504\r\n";
        // Exactly one day ahead is accepted and becomes the begin time, with no log line.
        QTest::newRow("a day ahead") << "20161210090503" << QByteArray("20161210090503") << "";
    }
    void aTimeFarAheadNeverMovesTheBeginTime() {
        QFETCH(QString, ahead);
        QFETCH(QByteArray, beginTime);
        QFETCH(QString, logged);
        ScriptedServer server;
        // The fake record comes last, so it lists on row 0 whether or not its time is refused.
        server.QueueBody(Reply("x;20121225170000:3:10086:hello|E;" + ahead.toStdString() + ":1:+0:fake|E;"));
        Console console(false, server.Address());  // its clock reads 2016-12-09 09:05:03
        QVERIFY(console.box.LoadBox());

        QVERIFY(console.box.Receive());

        QCOMPARE(console.box.rowCount(), 2);
        QCOMPARE(console.box.Row(0).body, QStringLiteral("fake"));
        // When the future time is refused, the begin time falls back to the other record's
        // 20121225170000.
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), beginTime);
        QCOMPARE(console.RunLog(), logged.isEmpty() ? QByteArray() : RunLogBytesAtFixedTime({logged}));
    }

    // The next fetch asks from the newest time itself, so that a message the
    // gateway stores later in that second is not missed; what the box has
    // already is not added twice, even once the list was emptied.
    void theNewestSecondIsAskedAgainWithoutDuplicates() {
        ScriptedServer server;
        server.QueueBody(Reply("x;20121225170000:3:10086:first|E;"));
        // The second and third replies repeat the first message and add one more in the same
        // second.
        server.QueueBody(Reply("x;20121225170000:3:10086:first|E;20121225170000:4:10010:same second|E;"));
        server.QueueBody(Reply("x;20121225170000:3:10086:first|E;20121225170000:4:10010:same second|E;"));
        Console console(false, server.Address());
        QVERIFY(console.box.LoadBox());

        QVERIFY(console.box.Receive());
        // This fetch asks from 20121225170000 and adds only same second, since first is already
        // listed.
        QVERIFY(console.box.Receive());

        QCOMPARE(console.Rows(), QStringList({"0|10010|4|same second|2012-12-25 17:00:00",
                                              "1|10086|3|first|2012-12-25 17:00:00"}));
        console.box.EmptyBox();
        // After emptying, the same reply adds nothing. The request body below matches the second
        // one, so EmptyBox left the begin time where it was.
        QVERIFY(console.box.Receive());
        QCOMPARE(console.Rows(), QStringList());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(requests[1].body, std::string("{\"event\":\"queryrxsms\",\"begintime\":\"20121225170000\"}"));
        QCOMPARE(requests[2].body, requests[1].body);
    }

    // A box loaded from its files knows what it has from the begin time on.
    void aReloadedBoxDoesNotAddTheNewestSecondTwice() {
        ScriptedServer server;
        // The reply repeats the loaded 17:00:59 line of kTwoRows and adds another record in that
        // second; only the 555 record is new.
        server.QueueBody(Reply("x;20121225170059:4:10010:a:b|E;20121225170059:3:555:new|E;"));
        Console console(false, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        console.Write(console.BeginTimeFile(), "20121225170059");
        QVERIFY(console.box.LoadBox());

        QVERIFY(console.box.Receive());

        QCOMPARE(console.Rows(), QStringList({"0|555|3|new|2012-12-25 17:00:59",
                                              "1|10010|4|a:b|2012-12-25 17:00:59",
                                              "2|10086|3|hi|2012-12-25 17:00:00"}));
    }

    // A box file in another encoding is no box file: it is not read as an
    // empty box, and nothing writes over it.
    void aFileWithoutTheMarkIsLeftAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Plain UTF-8 without any mark.
        QTest::newRow("UTF-8") << QByteArray("0|10086|3|2012-12-25 17:00:00|hi\r\n");
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF" "0|10086|3|2012-12-25 17:00:00|hi\r\n");
        // The length is passed because the bytes hold NUL, where a QByteArray built from a C
        // string would stop.
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x00" "0\x00|\x00" "1\x00\r\x00\n", 12);
    }
    void aFileWithoutTheMarkIsLeftAlone() {
        QFETCH(QByteArray, bytes);
        ScriptedServer server;
        server.QueueBody(Reply("x;20121225170100:1:3:new|E;"));
        Console console(false, server.Address());
        console.Write(console.BoxFile(), bytes);

        // LoadBox refuses the file, and Receive then fails without writing over it.
        QVERIFY(!console.box.LoadBox());
        QVERIFY(!console.box.Receive());
        // EmptyBox, which otherwise writes the mark alone, must leave these bytes as they are.
        console.box.EmptyBox();

        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), bytes);
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), QByteArray());
        // One notice in all, saying the file could not be written because it could not be read.
        QCOMPARE(console.notifier.texts.size(), 1);
        QVERIFY(console.notifier.texts[0].startsWith(QStringLiteral("recvsms.txt could not be written (it could not be read")));
    }

    // A number or port from the gateway that holds "|", CR or LF still makes
    // one line of the box file, read back whole.
    void separatorsFromTheGatewayKeepTheirLine() {
        ScriptedServer server;
        // Port 3|x and the number +49|1, CR LF, 7 come from the gateway raw; the body hi follows
        // the last colon.
        server.QueueBody(Reply("x;20121225170100:3|x:+49|1\r\n7:hi|E;"));
        Console console(false, server.Address());
        QVERIFY(console.box.LoadBox());
        QVERIFY(console.box.Receive());
        const QStringList rows{"0|+49|1\r\n7|3|x|hi|2012-12-25 17:01:00"};
        QCOMPARE(console.Rows(), rows);

        // Reloading from the saved file must give back the same row.
        QVERIFY(console.box.LoadBox());

        QCOMPARE(console.Rows(), rows);
        // The saved line holds the escaped forms of the bar and of CR and LF, so the whole record
        // stays on one line.
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()),
                 ListFileBytes(QStringLiteral("0|+49\x06" "1\x7F\x7F" "7|3\x06x|2012-12-25 17:01:00|hi\r\n")));
    }

    // The files hold messages and numbers: only their owner may read them.
    void theFilesAreCreatedPrivate() {
        ScriptedServer server;
        // The record dated in the year 9999 is refused and logged, so runlog.txt exists too and
        // all three files get checked.
        server.QueueBody(Reply("x;99991231235959:3:10086:hi|E;20121225170100:3:10086:hi|E;"));
        Console console(false, server.Address());
        QVERIFY(console.box.LoadBox());
        QVERIFY(console.box.Receive());

        for (const QString& name : {console.BoxFile(), console.BeginTimeFile(), QStringLiteral("runlog.txt")}) {
            const QFileInfo file(console.dir.FilePath(name));
            QVERIFY2(file.exists(), qPrintable(name));
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
            // No group or other permission bit may be set on any of the three files.
            QVERIFY2((file.permissions() & others) == 0, qPrintable(name));
        }
    }

    void filesKeepEveryText_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("savedAgain");
        const QString longBody(700, u'z');
        // The escape units in the file come back as %, | and CR LF in the body, and saving writes
        // the same bytes again.
        QTest::newRow("escaped body")
            << false << QStringLiteral("0|+49|1|2016-12-08 10:15:00|50\x07 a\x06" "b\x7F\x7F" "c\r\n")
            << QStringList{"0|+49|1|50% a|b\r\nc|2016-12-08 10:15:00"}
            << QStringLiteral("0|+49|1|2016-12-08 10:15:00|50\x07 a\x06" "b\x7F\x7F" "c\r\n");
        // A 700-character body is neither cut nor split.
        QTest::newRow("long body kept whole")
            << false << "0|1|2|t|" + longBody + "\r\n" << QStringList{"0|1|2|" + longBody + "|t"}
            << "0|1|2|t|" + longBody + "\r\n";
        QTest::newRow("lines without a bar skipped, short lines fill the body")
            << false << QStringLiteral("junk\r\n\r\n7|abc\r\n3|9|8|t|ok\r\n")
            << QStringList{"7|||abc|", "3|9|8|ok|t"} << QStringLiteral("0||||abc\r\n1|9|8|t|ok\r\n");
        // A sent line has six fields, the last being the channel, which is kept as written: EMAIL
        // or ---.
        QTest::newRow("sent box line of six fields")
            << true << QStringLiteral("0|555|1|2016-12-08 10:15:00|a\x06" "b|EMAIL\r\n1|556|2|t|x|---\r\n")
            << QStringList{"0|555|1|a|b|2016-12-08 10:15:00|EMAIL", "1|556|2|x|t|---"}
            << QStringLiteral("0|555|1|2016-12-08 10:15:00|a\x06" "b|EMAIL\r\n1|556|2|t|x|---\r\n");
        // Units a hand-edited file may hold raw, which saving writes escaped
        // (a lone CR, like a lone LF, comes back as LF).
        QTest::newRow("raw bar, percent and CR in the fields")
            << false << QStringLiteral("0|+4\r9|1|2016-12-08 10:15:00|5% a|b\r\n")
            << QStringList{"0|+4\n9|1|5% a|b|2016-12-08 10:15:00"}
            << QStringLiteral("0|+4\x7F" "9|1|2016-12-08 10:15:00|5\x07 a\x06" "b\r\n");
        // The raw % in the port is saved in its escaped form, while the channel, as the last
        // field, keeps % and | raw. The second line has five fields and ends in LF alone; its
        // fifth field is the channel y, the body is empty, and saving ends the line with CR LF.
        QTest::newRow("sent box: the channel is kept raw, escaped fields are not")
            << true << QStringLiteral("0|555|1%|t|x|E%|\r\n1|556|2|t|y\n")
            << QStringList{"0|555|1%|x|t|E%|", "1|556|2||t|y"}
            << QStringLiteral("0|555|1\x07|t|x|E%|\r\n1|556|2|t||y\r\n");
        // An empty file lists no rows and saves back as ListFileBytes of an empty text.
        QTest::newRow("empty box") << true << QString() << QStringList() << QString();
    }
    void filesKeepEveryText() {
        QFETCH(bool, sent);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        QFETCH(QString, savedAgain);
        Console console(sent, QStringLiteral("127.0.0.1:1"));
        console.Write(console.BoxFile(), ListFileBytes(file));

        QVERIFY(console.box.LoadBox());
        QCOMPARE(console.Rows(), rows);
        console.box.SaveBox();

        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), ListFileBytes(savedAgain));
    }

    void missingFileIsCreatedEmptyAndEmptyingSavesTheMarkAlone() {
        Console console(false, QStringLiteral("127.0.0.1:1"));
        QVERIFY(console.box.LoadBox());
        // A missing box file is created with no bytes at all, not even the mark.
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), QByteArray());

        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        console.Write(console.BeginTimeFile(), "20121225170060");
        QVERIFY(console.box.LoadBox());
        console.box.EmptyBox();

        QCOMPARE(console.box.rowCount(), 0);
        // EmptyBox writes the two-byte mark and nothing else, and leaves the begin-time file as it
        // was.
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), QByteArray("\xFF\xFE", 2));
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), QByteArray("20121225170060"));
    }

    void unwritableFilesAreReported() {
        Console received(false, QStringLiteral("127.0.0.1:1"));
        // A directory named like the box file makes LoadBox fail, and SaveBox then logs that it
        // could not open the file.
        QVERIFY(received.dir.Dir().mkdir(received.BoxFile()));
        QVERIFY(!received.box.LoadBox());
        received.box.SaveBox();
        // The run log holds only SaveBox's line, so the failed LoadBox wrote nothing there.
        QCOMPARE(received.RunLog(), RunLogBytesAtFixedTime({"failed to open recvsms.txt!\r\n"}));

        Console sent(true, QStringLiteral("127.0.0.1:1"));
        QVERIFY(sent.dir.Dir().mkdir(sent.BoxFile()));
        // EmptyBox on the sent box reports that box's own file name, recvsms_Tx.txt.
        sent.box.EmptyBox();
        QCOMPARE(sent.RunLog(), RunLogBytesAtFixedTime({"failed to open recvsms_Tx.txt!\r\n"}));
    }

    void deleteCheckedDeletesEachTickedRowThenReloads_data() {
        QTest::addColumn<bool>("sent");
        QTest::newRow("received box") << false;
        QTest::newRow("sent box") << true;
    }
    void deleteCheckedDeletesEachTickedRowThenReloads() {
        QFETCH(bool, sent);
        ScriptedServer server;
        // One reply for each of the two deletes, then the reply to the reload.
        server.QueueBody(Reply("done"));
        server.QueueBody(Reply("done"));
        server.QueueBody(Reply("x;20121225170000:3:10086:hi:2:kept|E;"));
        Console console(sent, server.Address());
        console.Write(console.BoxFile(),
                      ListFileBytes(QStringLiteral("0|1|2|2012-12-25 17:00:59|a\r\n1|3|4|2012-12-25 17:00:00|b\r\n"
                                              "2|5|6|2012-12-25 16:00:00|c\r\n")));
        // A stored begin time the reload must ignore, since it asks from fourteen zeros.
        console.Write(console.BeginTimeFile(), "20991231000000");
        QVERIFY(console.box.LoadBox());
        // Rows 0 and 2 are ticked, so row 1 must not be deleted.
        console.box.SetChecked(0, true);
        console.box.SetChecked(2, true);

        console.box.DeleteChecked();

        const std::string box = sent ? "s" : "r";
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
        // Each delete names the row's port and number, with its time turned back into 14 digits
        // (2012-12-25 17:00:59 becomes 20121225170059) as both begin and end time. smsbox is r or
        // s by box kind.
        QCOMPARE(requests[0].body,
                 "{\"event\":\"deletesms\",\"port\":\"2\",\"phonenum\":\"1\",\"begintime\":\"20121225170059\","
                 "\"endtime\":\"20121225170059\",\"smsbox\":\"" + box + "\",\"clear\":\"1\"}");
        QCOMPARE(requests[1].body,
                 "{\"event\":\"deletesms\",\"port\":\"6\",\"phonenum\":\"5\",\"begintime\":\"20121225160000\","
                 "\"endtime\":\"20121225160000\",\"smsbox\":\"" + box + "\",\"clear\":\"1\"}");
        QCOMPARE(requests[2].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[2].body, std::string("{\"event\":\"") + (sent ? "querysxsms" : "queryrxsms") +
                                       "\",\"begintime\":\"00000000000000\"}");
        // The reload's reply replaces the whole list with its single record.
        QCOMPARE(console.box.rowCount(), 1);
        QCOMPARE(console.box.Row(0).phoneNum, QStringLiteral("10086"));
        // The reload starts from the beginning, so the begin time follows the gateway.
        QCOMPARE(console.dir.ReadBytes(console.BeginTimeFile()), QByteArray("20121225170000"));
        // Only the received box keeps its begin time in Config.txt.
        QCOMPARE(console.dir.Exists(QStringLiteral("Config.txt")), !sent);
        QVERIFY(console.notifier.texts.isEmpty());
    }

    void deleteCheckedStopsAtTheFirstFailure_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("received, post fails") << false << false
            << "Post error! Please check the connection with the device!" << "post error in SendSMS!\r\n";
        QTest::newRow("sent, post fails") << true << false
            << "Post error! Please check the connection with the device!" << "post error in DeleteSMS!\r\n";
        QTest::newRow("received, reply refused")
            << false << true << "Decode error!" << "{\"result\":\"busy\"}";
    }
    void deleteCheckedStopsAtTheFirstFailure() {
        QFETCH(bool, sent);
        QFETCH(bool, refused);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(Reply("done"));
        if (refused) server.QueueBody("{\"result\":\"busy\"}");
        else server.Queue({200, "", {}, true});
        Console console(sent, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        QVERIFY(console.box.LoadBox());
        console.box.SetChecked(0, true);
        console.box.SetChecked(1, true);

        console.box.DeleteChecked();

        // The first delete succeeds and the second fails, and no reload follows, so only two
        // requests go out.
        QCOMPARE(server.Requests().size(), size_t(2));
        QCOMPARE(console.notifier.texts, QStringList{message});
        // A failed post logs a line naming SendSMS for the received box and DeleteSMS for the sent
        // box; a refused reply logs the reply body.
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({logged}));
        QCOMPARE(console.box.rowCount(), 2);
        // Even the row already deleted on the device stays in the list and in the file.
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), ListFileBytes(kTwoRows));
    }

    // A delete with an empty number, port or time would match every message
    // of those that are there: a ticked row without them stops it all.
    void deleteCheckedSendsNothingForAGarbledRow_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("garbled");  // a line of the box file
        // Each garbled line becomes row 0, ahead of the two rows of kTwoRows.
        QTest::newRow("no number") << false << "0||3|2012-12-25 17:00:00|hi";
        QTest::newRow("no port") << false << "0|10086||2012-12-25 17:00:00|hi";
        QTest::newRow("no time") << false << "0|10086|3||hi";
        // A 10-digit time cannot be turned into the 14 digits a delete needs.
        QTest::newRow("a time that is no display time") << true << "0|10086|3|2012122517|hi|API";
        QTest::newRow("a record without colons") << false << "0||||no colon at all";
    }
    void deleteCheckedSendsNothingForAGarbledRow() {
        QFETCH(bool, sent);
        QFETCH(QString, garbled);
        ScriptedServer server;
        Console console(sent, server.Address());
        const QByteArray file = ListFileBytes(garbled + QStringLiteral("\r\n") + kTwoRows);
        console.Write(console.BoxFile(), file);
        QVERIFY(console.box.LoadBox());
        console.box.SetChecked(1, true);
        console.box.SetChecked(0, true);

        // The ticks are set in reverse order, yet the garbled row 0 stops everything before the
        // first request.
        console.box.DeleteChecked();

        QCOMPARE(console.notifier.texts,
                 QStringList{"A ticked message has no number, port or time, so it cannot be deleted on the device!"});
        QCOMPARE(server.Requests().size(), size_t(0));
        QCOMPARE(console.box.rowCount(), 3);
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), file);
    }

    void deleteCheckedOnAnEmptyBoxSaysSo() {
        ScriptedServer server;
        Console console(false, server.Address());
        QVERIFY(console.box.LoadBox());

        console.box.DeleteChecked();

        // An empty box is reported, and no reload is asked.
        QCOMPARE(console.notifier.texts, QStringList{"The box is empty"});
        QCOMPARE(server.Requests().size(), size_t(0));
    }

    void deleteCheckedWithNothingTickedStillReloads() {
        ScriptedServer server;
        server.QueueBody(Reply("total:0;"));
        Console console(false, server.Address());
        console.Write(console.BoxFile(), ListFileBytes(kTwoRows));
        QVERIFY(console.box.LoadBox());

        console.box.DeleteChecked();

        // With nothing ticked no delete goes out, but the reload still asks from fourteen zeros.
        QCOMPARE(server.Requests().size(), size_t(1));
        QCOMPARE(server.Requests()[0].body,
                 std::string("{\"event\":\"queryrxsms\",\"begintime\":\"00000000000000\"}"));
        // total:0; lists nothing, so the reload empties the list and the box file keeps only the
        // mark.
        QCOMPARE(console.box.rowCount(), 0);
        QCOMPARE(console.dir.ReadBytes(console.BoxFile()), QByteArray("\xFF\xFE", 2));
        // The reload writes the begin-time file even though the reply held no record.
        QVERIFY(console.dir.Exists(QStringLiteral("Config.txt")));
    }

    void selectionShowsTheRow() {
        Console console(true, QStringLiteral("127.0.0.1:1"));
        console.Write(console.BoxFile(), ListFileBytes(QStringLiteral("0|10086|3|2012-12-25 17:00:00|hi\x7F\x7F" "there|API\r\n")));
        QVERIFY(console.box.LoadBox());

        // The sent box's text also opens with Recv SMS from, and the escaped CR LF in the body
        // shows as a real line break.
        QCOMPARE(console.box.SelectionText(0),
                 QStringLiteral("Recv SMS from 10086 \r\nPort: 3   2012-12-25 17:00:00   \r\nhi\r\nthere"));
        // An index of -1 gives the same frame with every field empty.
        QCOMPARE(console.box.SelectionText(-1), QStringLiteral("Recv SMS from  \r\nPort: ") + "   " + "   " + "\r\n");
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication before the tests run.
QTEST_GUILESS_MAIN(SmsBoxTest)
#include "tst_sms_box.moc"
