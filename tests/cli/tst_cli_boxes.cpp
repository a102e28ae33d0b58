/*
 * Runs the command-line binary end to end against a simulator process or a ScriptedServer, each
 * time in a fresh temporary work directory. Covers the recv and box commands: table, JSON and CSV
 * output, the box files and begin-time files they keep, failures that must leave those files
 * unchanged, waiting for and taking over the directory lock, bad usage, and help. Each test makes
 * its own server and directory, and RunIn and RunAgainst put the global options ahead of the
 * command's arguments.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <thread>

#include "api/http_transport.h"
#include "api/run_log.h"
#include "api/utf16le.h"
#include "cli_runner.h"
#include "device/connection_settings.h"
#include "files/work_dir_lock.h"
#include "list_file_bytes.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "sms/box_text.h"
#include "sms/sms_messages.h"
#include "temp_work_dir.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
const QString kRxFile = QString::fromUtf16(kReceivedBoxFileName);
const QString kTxFile = QString::fromUtf16(kSentBoxFileName);
const QString kRxBeginFile = QString::fromUtf16(kReceivedBeginTimeFileName);
const QString kTxBeginFile = QString::fromUtf16(kSentBeginTimeFileName);
// The whole expected standard error of a run that could not open its box, including the trailing
// newline.
const QByteArray kInitFailedLine = QString::fromUtf16(kInitRecvSmsFailedMessage).toUtf8() + '\n';

// The directory is passed both as --dir and as the child's working directory. An empty password
// leaves VUVOZAZ_PASSWORD unset.
CliRun RunIn(const TempWorkDir& dir, const QStringList& args, const QString& password = {}) {
    return RunCli(QStringList{QStringLiteral("--dir"), dir.Dir().path()} + args,
                  {password, {}, dir.Dir().path()});
}

CliRun RunAgainst(const QString& address, const TempWorkDir& dir, const QStringList& args,
                  const QString& password) {
    // --server goes after --dir and before the command, with the other global options.
    return RunIn(dir, QStringList{QStringLiteral("--server"), address} + args, password);
}

// Lets an SMS arrive at the simulator through its admin path.
bool Inject(const SimProcess& sim, int port, const QString& sender, const QString& body,
            const QString& time) {
    // Time is given in the compact 14-digit form, for example 20240501120000.
    const QByteArray request = QJsonDocument(QJsonObject{{QStringLiteral("port"), port},
                                                         {QStringLiteral("sender"), sender},
                                                         {QStringLiteral("body"), body},
                                                         {QStringLiteral("time"), time}})
                                   .toJson(QJsonDocument::Compact);
    QByteArray reply;
    const Credentials credentials{QString::fromUtf16(ConnectionSettings::kDefaultUserName),
                                  sim.Password()};
    // The injection counts as done only when the post returns 0 and the reply contains "ok" in
    // quotes.
    return PostRequest(credentials, request, reply, false,
                       "http://" + sim.Address().toLatin1() + "/sim/inbound") == 0 &&
           reply.contains("\"ok\"");
}

// Two rows of a prepared box file, the first body in its escaped file form
// ("|", "%", CR LF) and with a backslash, the second with control characters
// a sender could drive a terminal with (ESC, a tab, SOH).
const QString kRxLines = QStringLiteral("0|10086|3|2024-05-01 12:00:00|a\x06") +
                         QStringLiteral("b\x07\x7f\x7f") +
                         QStringLiteral("c\\d\r\n1|+4915|12|2024-04-30 08:05:09|x\x1b[2J\ty\x01\r\n");
// A sent-box row has one more field after the body, the channel it came from, shown as the from
// column.
const QString kTxLines = QStringLiteral("0|10086|3|2024-05-01 12:00:00|a\x06") +
                         QStringLiteral("b\x07\x7f\x7f") +
                         QStringLiteral("c\\d|EMAIL\r\n1|+4915|12|2024-04-30 08:05:09|x\x1b[2J\ty\x01|---\r\n");

// With no rows, each column is as wide as its header name plus two spaces.
const QByteArray kEmptyRxTable = "num  phonenum  port  time  message\n";

}  // namespace

class CliBoxesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two messages arrive at the gateway on ports 3 and 4, and the box already holds one old row.
    // recv runs twice.
    void recvTakesTheReceivedSmsOnTop() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        QVERIFY(Inject(sim, 3, QStringLiteral("+4911"), QStringLiteral("hi"),
                       QStringLiteral("20240501120000")));
        QVERIFY(Inject(sim, 4, QStringLiteral("10010"), QStringLiteral("a|b%\r\nc:d\\e"),
                       QStringLiteral("20240501120059")));
        TempWorkDir dir;
        // ListFileBytes gives the box file's own encoding, which plain UTF-8 bytes are not (see
        // aBoxInAnotherEncodingStopsBeforeTheGateway).
        dir.Write(kRxFile, ListFileBytes(QStringLiteral("0|555|1|2020-01-01 00:00:00|old\r\n")));
        const QStringList recv{QStringLiteral("recv"), QStringLiteral("rx")};

        const CliRun first = RunAgainst(sim.Address(), dir, recv, sim.Password());
        const QByteArray boxAfterFirst = dir.ReadBytes(kRxFile);
        const CliRun second = RunAgainst(sim.Address(), dir, recv, sim.Password());

        QCOMPARE(first.err, QByteArray());
        QCOMPARE(first.exitCode, 0);
        // Only the new rows, the reply's last record on top.
        QCOMPARE(first.out,
                 QByteArray("num  phonenum  port  time                 message\n"
                            "0    10010     4     2024-05-01 12:00:59  a|b%\\r\\nc:d\\\\e\n"
                            "1    +4911     3     2024-05-01 12:00:00  hi\n"));
        // New rows go above the old one, which is renumbered from 0 to 2. In the file, the body
        // keeps its escaped form, while the table shows CR LF as \r\n and doubles the backslash.
        QCOMPARE(boxAfterFirst, ListFileBytes(QStringLiteral("0|10010|4|2024-05-01 12:00:59|a\x06") +
                                        QStringLiteral("b\x07\x7f\x7f") +
                                        QStringLiteral("c:d\\e\r\n"
                                                       "1|+4911|3|2024-05-01 12:00:00|hi\r\n"
                                                       "2|555|1|2020-01-01 00:00:00|old\r\n")));
        // The begin time is the newest message's time without its separators: 2024-05-01 12:00:59
        // becomes 20240501120059.
        QCOMPARE(dir.ReadBytes(kRxBeginFile), QByteArray("20240501120059"));
        // recv rx writes only the received box's begin time.
        QVERIFY(!dir.Exists(kTxBeginFile));
        // The next fetch starts after the newest message, so nothing is new.
        QCOMPARE(second.err, QByteArray());
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, kEmptyRxTable);
        QCOMPARE(dir.ReadBytes(kRxFile), boxAfterFirst);
        // A successful run leaves no run log.
        QVERIFY(!dir.Exists(kRunLog));
    }

    // Sends one text to two numbers on port 2 through the simulator, then fetches the sent box
    // twice as JSON.
    void recvTakesTheSentSmsWithTheirChannel() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        const CliRun send =
            RunAgainst(sim.Address(), dir,
                       {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("10086,123"),
                        QStringLiteral("--ports"), QStringLiteral("2"), QStringLiteral("--message"),
                        QStringLiteral("See you\r\nat 8")},
                       sim.Password());
        QCOMPARE(send.exitCode, 0);

        const CliRun first =
            RunAgainst(sim.Address(), dir,
                       {QStringLiteral("--json"), QStringLiteral("recv"), QStringLiteral("tx")},
                       sim.Password());
        const CliRun second =
            RunAgainst(sim.Address(), dir,
                       {QStringLiteral("--json"), QStringLiteral("recv"), QStringLiteral("tx")},
                       sim.Password());

        QCOMPARE(first.err, QByteArray());
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.out.endsWith('\n'));
        const QJsonArray rows = QJsonDocument::fromJson(first.out).array();
        QCOMPARE(rows.size(), 2);
        // The simulator stamps the time, so it is taken from the output. Its 19 characters match
        // the yyyy-MM-dd hh:mm:ss form.
        const QString time = rows[0].toObject().value(u"time").toString();
        QCOMPARE(time.size(), 19);
        QJsonArray expected;
        // 123 comes first, although --to named it second: the reply's last record is on top, as in
        // the received box.
        for (const QString& number : {QStringLiteral("123"), QStringLiteral("10086")}) {
            expected.append(
                QJsonObject{{QStringLiteral("num"), expected.size()},
                            {QStringLiteral("phonenum"), number},
                            {QStringLiteral("port"), QStringLiteral("2")},
                            {QStringLiteral("time"), time},
                            {QStringLiteral("from"), QStringLiteral("API")},
                            {QStringLiteral("message"), QStringLiteral("See you\r\nat 8")}});
        }
        QCOMPARE(rows, expected);
        // JSON gives the message with its real CR LF, while the file stores that line break as
        // \x7f\x7f.
        const QString message = QStringLiteral("See you\x7f\x7f") + QStringLiteral("at 8");
        QCOMPARE(
            dir.ReadBytes(kTxFile),
            ListFileBytes(
                QStringLiteral("0|123|2|%1|%2|API\r\n1|10086|2|%1|%2|API\r\n").arg(time, message)));
        // The message time itself: the next fetch asks from it again and
        // does not add what the box has already.
        QString deviceTime = time;
        // Removing "-", " " and ":" turns, for example, 2024-05-01 12:00:00 into 20240501120000.
        deviceTime.remove(QRegularExpression(QStringLiteral("[- :]")));
        QCOMPARE(dir.ReadBytes(kTxBeginFile), deviceTime.toLatin1());
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, QByteArray("[]\n"));
        // The received box is a different box.
        QVERIFY(!dir.Exists(kRxFile));
        QVERIFY(!dir.Exists(kRxBeginFile));
    }

    // Each row gives the box, the scripted reply, the expected exit code, the text the run log
    // must hold, and the exact request body. The begin time 20240501120060 is sent as it stands,
    // even with 60 seconds.
    void recvFailuresLeaveTheBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("logged");  // empty: no run log
        QTest::addColumn<std::string>("request");
        const std::string refused = "{\"result\":\"error\",\"content\":\"no\"}";
        QTest::newRow("rx, unanswered")
            << QStringLiteral("rx") << ScriptedReply{200, {}, {}, true} << 1
            << QString::fromUtf16(kRecvSmsPostErrorLog)
            << std::string("{\"event\":\"queryrxsms\",\"begintime\":\"20240501120060\"}");
        // The sent box is asked for with the querysxsms event. A refusal is logged with its reply
        // body as it came.
        QTest::newRow("tx, refused")
            << QStringLiteral("tx") << ScriptedReply{401, refused, {}, false} << 1
            << QString::fromStdString(refused)
            << std::string("{\"event\":\"querysxsms\",\"begintime\":\"20240501120060\"}");
        // A reply that names no records counts as success with nothing new: exit 0 and no run log.
        QTest::newRow("rx, content without records")
            << QStringLiteral("rx")
            << ScriptedReply{200, "{\"result\":\"ok\",\"content\":\"total:0\"}", {}, false} << 0
            << QString()
            << std::string("{\"event\":\"queryrxsms\",\"begintime\":\"20240501120060\"}");
    }
    // In every case the output is the header line alone, and the box and begin-time files keep
    // their exact bytes. Exactly one request goes to /API/QueryInfo.
    void recvFailuresLeaveTheBox() {
        QFETCH(QString, box);
        QFETCH(ScriptedReply, reply);
        QFETCH(int, exitCode);
        QFETCH(QString, logged);
        QFETCH(std::string, request);
        ScriptedServer server;
        server.Queue(reply);
        TempWorkDir dir;
        const QString boxFile = box == u"rx" ? kRxFile : kTxFile;
        const QString beginFile = box == u"rx" ? kRxBeginFile : kTxBeginFile;
        const QByteArray kept = ListFileBytes(box == u"rx" ? kRxLines : kTxLines);
        dir.Write(boxFile, kept);
        dir.Write(beginFile, "20240501120060");

        const CliRun run =
            RunAgainst(server.Address(), dir, {QStringLiteral("recv"), box}, QStringLiteral("pw"));

        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.startsWith("num  phonenum  port  time  "));
        QCOMPARE(run.out.count('\n'), 1);
        QCOMPARE(dir.ReadBytes(boxFile), kept);
        QCOMPARE(dir.ReadBytes(beginFile), QByteArray("20240501120060"));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, request);
        if (logged.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            QVERIFY(!dir.Exists(kRunLog));
            return;
        }
        QVERIFY2(run.err.startsWith("recv failed; the run log "), run.err.constData());
        // The run log is UTF-16LE, so the expected text is converted before it is searched for.
        QVERIFY(dir.ReadBytes(kRunLog).contains(ToUtf16Le(logged)));
    }

    void recvSaysWhenTheBoxCannotBeWritten() {
        ScriptedServer server;
        // The 500 ms delay leaves the spoiler thread time to act between the request and the save.
        server.Queue({200,
                      "{\"result\":\"ok\",\"content\":\"total:1;20240501120000:3:10086:hi|E;\"}",
                      std::chrono::milliseconds(500), false});
        TempWorkDir dir;
        // While the gateway takes its time to answer, a directory takes the
        // box file's place: the fetch works, the save cannot.
        std::thread spoiler([&server, &dir] {
            // The thread acts only once the request has arrived, so the box could already be
            // opened and read.
            if (!server.WaitForRequests(1, std::chrono::seconds(30))) return;
            QFile::remove(dir.FilePath(kRxFile));
            dir.Dir().mkdir(kRxFile);
        });

        const CliRun run =
            RunAgainst(server.Address(), dir, {QStringLiteral("recv"), QStringLiteral("rx")},
                       QStringLiteral("pw"));
        // The thread uses server and dir by reference, so it is joined before the checks and
        // before either is destroyed.
        spoiler.join();

        // Nothing was taken in: the begin time stays, so the next fetch gets it again.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray("num  phonenum  port  time  message\n"));
        QVERIFY2(run.err.startsWith("recvsms.txt could not be written ("), run.err.constData());
        QVERIFY2(run.err.contains("\nrecv failed; the run log "), run.err.constData());
        // Empty bytes here mean that no begin time was stored.
        QCOMPARE(dir.ReadBytes(kRxBeginFile), QByteArray());
        QVERIFY(dir.ReadBytes(kRunLog).contains(
            ToUtf16Le(QString::fromUtf16(kReceivedBoxSaveFailedLog))));
    }

    // BOX in args is replaced with the row's box name before the run.
    void boxPrintsTheLocalBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("args");  // BOX stands for the box
        QTest::addColumn<QByteArray>("out");
        const QString kBox = QStringLiteral("BOX");
        const QStringList asTable{QStringLiteral("box"), kBox};
        const QStringList asJson{QStringLiteral("--json"), QStringLiteral("box"), kBox};
        // A table column is as wide as its widest value or header plus two spaces. phonenum is 8 +
        // 2 because "phonenum" outruns "10086", and port is 4 + 2 because "port" outruns "12".
        // Control characters show as \x escapes with uppercase hex, and CR LF shows as \r\n.
        QTest::newRow("rx, table")
            << QStringLiteral("rx") << asTable
            << QByteArray(
                   "num  phonenum  port  time                 message\n"
                   "0    10086     3     2024-05-01 12:00:00  a|b%\\r\\nc\\\\d\n"
                   "1    +4915     12    2024-04-30 08:05:09  x\\x1B[2J\\x09y\\x01\n");
        QTest::newRow("tx, table")
            << QStringLiteral("tx") << asTable
            << QByteArray(
                   "num  phonenum  port  time                 from   message\n"
                   "0    10086     3     2024-05-01 12:00:00  EMAIL  a|b%\\r\\nc\\\\d\n"
                   "1    +4915     12    2024-04-30 08:05:09  ---    x\\x1B[2J\\x09y\\x01\n");
        QTest::newRow("rx, json")
            << QStringLiteral("rx") << asJson
            << QByteArray(
                   "[{\"num\":0,\"phonenum\":\"10086\",\"port\":\"3\","
                   "\"time\":\"2024-05-01 12:00:00\",\"message\":\"a|b%\\r\\nc\\\\d\"},"
                   "{\"num\":1,\"phonenum\":\"+4915\",\"port\":\"12\","
                   "\"time\":\"2024-04-30 08:05:09\",\"message\":\"x\\u001b[2J\\ty\\u0001\"}]\n");
        QTest::newRow("tx, json")
            << QStringLiteral("tx") << asJson
            << QByteArray(
                   "[{\"num\":0,\"phonenum\":\"10086\",\"port\":\"3\","
                   "\"time\":\"2024-05-01 12:00:00\",\"from\":\"EMAIL\","
                   "\"message\":\"a|b%\\r\\nc\\\\d\"},"
                   "{\"num\":1,\"phonenum\":\"+4915\",\"port\":\"12\","
                   "\"time\":\"2024-04-30 08:05:09\",\"from\":\"---\",\"message\":\"x\\u001b[2J\\ty\\u0001\"}]\n");
        // --json is taken after the box name as well as before the command.
        QTest::newRow("tx, --json after the box")
            << QStringLiteral("tx") << QStringList{QStringLiteral("box"), kBox, QStringLiteral("--json")}
            << QByteArray(
                   "[{\"num\":0,\"phonenum\":\"10086\",\"port\":\"3\","
                   "\"time\":\"2024-05-01 12:00:00\",\"from\":\"EMAIL\","
                   "\"message\":\"a|b%\\r\\nc\\\\d\"},"
                   "{\"num\":1,\"phonenum\":\"+4915\",\"port\":\"12\","
                   "\"time\":\"2024-04-30 08:05:09\",\"from\":\"---\",\"message\":\"x\\u001b[2J\\ty\\u0001\"}]\n");
        // CSV keeps every text as it is; a field with a line break is quoted.
        QTest::newRow("tx, csv")
            << QStringLiteral("tx") << QStringList{QStringLiteral("box"), kBox, QStringLiteral("--format"), QStringLiteral("csv")}
            << QByteArray("num,phonenum,port,time,from,message\r\n"
                          "0,10086,3,2024-05-01 12:00:00,EMAIL,\"a|b%\r\nc\\d\"\r\n"
                          "1,+4915,12,2024-04-30 08:05:09,---,x\x1b[2J\ty\x01\r\n");
        // The command's --format=table wins over the --json given earlier.
        QTest::newRow("rx, table by --format, json given before")
            << QStringLiteral("rx")
            << QStringList{QStringLiteral("--json"), QStringLiteral("box"), kBox, QStringLiteral("--format=table")}
            << QByteArray(
                   "num  phonenum  port  time                 message\n"
                   "0    10086     3     2024-05-01 12:00:00  a|b%\\r\\nc\\\\d\n"
                   "1    +4915     12    2024-04-30 08:05:09  x\\x1B[2J\\x09y\\x01\n");
    }
    void boxPrintsTheLocalBox() {
        QFETCH(QString, box);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        TempWorkDir dir;
        const QString boxFile = box == u"rx" ? kRxFile : kTxFile;
        const QByteArray bytes = ListFileBytes(box == u"rx" ? kRxLines : kTxLines);
        dir.Write(boxFile, bytes);
        // Replaces the single BOX placeholder in the argument list.
        args[args.indexOf(QStringLiteral("BOX"))] = box;

        const CliRun run = RunIn(dir, args);

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        QCOMPARE(dir.ReadBytes(boxFile), bytes);
        // Printing a box writes nothing to its file and leaves no other file behind: no begin
        // time, run log or lock.
        QCOMPARE(dir.Dir().entryList(QDir::Files), QStringList{boxFile});
    }

    // Ten thousand rows, megabytes of output, with letters of two,
    // three and four UTF-8 bytes (a surrogate pair among them): every row
    // whole, its columns as wide as the widest, every character intact.
    void aLargeBoxPrintsEveryRowWhole_data() {
        QTest::addColumn<bool>("json");
        QTest::newRow("table") << false;
        QTest::newRow("json") << true;
    }
    void aLargeBoxPrintsEveryRowWhole() {
        QFETCH(bool, json);
        // 10000 rows make num up to 9999, four digits, so that column is 6 wide.
        constexpr int kRows = 10000;
        const QString pieces[] = {QStringLiteral("Grüße "), QStringLiteral("привет "),
                                  QStringLiteral("日本語 "), QStringLiteral("\U0001F600 "), QStringLiteral("ok ")};
        QString file;
        // The widest num has four digits, the widest number 14 characters.
        QByteArray expected = json ? QByteArray("[")
                                   : QByteArray("num   phonenum        port  time                 message\n");
        for (int row = 0; row < kRows; ++row) {
            QString body;
            // Row 0 has 10 pieces starting with pieces[0]. Row 14 has 24 pieces starting with
            // pieces[4].
            for (int piece = 0; piece < 10 + row % 15; ++piece) body += pieces[(row + piece) % 5];
            // Rows 999, 1999 and so on, ten in all, get the 14-character number, so phonenum is 16
            // wide.
            const QString number = row % 1000 == 999 ? QStringLiteral("+4917012345678") : QString::number(row);
            const QString port = QString::number(1 + row % 32);
            const QString time = QStringLiteral("2024-05-01 12:00:00");
            file += QStringLiteral("%1|%2|%3|%4|%5\r\n").arg(row).arg(number, port, time, body);
            if (json) {
                expected += QStringLiteral("%1{\"num\":%2,\"phonenum\":\"%3\",\"port\":\"%4\",\"time\":\"%5\",\"message\":\"%6\"}")
                                .arg(row == 0 ? QString() : QStringLiteral(","))
                                .arg(row)
                                .arg(number, port, time, body)
                                .toUtf8();
            } else {
                // leftJustified pads each value to its column width. port stays 6, since its
                // header outruns "32", and time is a fixed 19 characters plus two spaces.
                expected += (QString::number(row).leftJustified(6) + number.leftJustified(16) +
                             port.leftJustified(6) + time + QStringLiteral("  ") + body + u'\n')
                                .toUtf8();
            }
        }
        if (json) expected += "]\n";
        TempWorkDir dir;
        dir.Write(kRxFile, ListFileBytes(file));

        const QStringList globals = json ? QStringList{QStringLiteral("--json")} : QStringList{};
        const CliRun run = RunIn(dir, globals + QStringList{QStringLiteral("box"), QStringLiteral("rx")});

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // More than 1 MiB of output makes sure the whole large output is checked, not just a short
        // one.
        QVERIFY(run.out.size() > 1024 * 1024);
        QCOMPARE(run.out, expected);
    }

    // What a spreadsheet or a script reads from the CSV: Python's csv module
    // gives back every text whole, commas, quotes and line breaks included.
    void csvReadsBackWhole() {
        // The bodies carry commas, quotes, CR LF, a bare LF, "|", "%" and multi-byte letters.
        const QStringList bodies{QStringLiteral("plain"), QStringLiteral("a, b and \"c\""),
                                 QStringLiteral("line one\r\nline two\nthree"), QStringLiteral("\"quoted\", then ,"),
                                 QStringLiteral("Grüße привет \U0001F600 | 100%")};
        QString file;
        for (int row = 0; row < bodies.size(); ++row) {
            // Each .arg fills the lowest placeholder left. All three %1 get row, then %2 gets row
            // + 1, and the escaped body comes last, so a "%" in it is never read as a placeholder.
            // The phone number holds a comma, so CSV must quote it too.
            file += QStringLiteral("%1|+49170%1,5|%2|2024-05-01 12:00:0%1|%3\r\n")
                        .arg(row)
                        .arg(row + 1)
                        .arg(EscapeForFile(bodies[row]));
        }
        TempWorkDir dir;
        dir.Write(kRxFile, ListFileBytes(file));

        const CliRun run = RunIn(dir, {QStringLiteral("box"), QStringLiteral("rx"), QStringLiteral("--format"),
                                       QStringLiteral("csv")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);

        QProcess python;
        // newline='' keeps CR LF inside quoted fields, and strict=True makes bad quoting raise,
        // which gives a nonzero exit code.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, io, json, sys\n"
                                     "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')\n"
                                     "print(json.dumps(list(csv.reader(text, strict=True))))\n")});
        QVERIFY(python.waitForStarted());
        python.write(run.out);
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished());
        QCOMPARE(python.exitCode(), 0);
        QJsonArray expected{QJsonArray{QStringLiteral("num"), QStringLiteral("phonenum"), QStringLiteral("port"),
                                       QStringLiteral("time"), QStringLiteral("message")}};
        for (int row = 0; row < bodies.size(); ++row) {
            expected.append(QJsonArray{QString::number(row), QStringLiteral("+49170%1,5").arg(row),
                                       QString::number(row + 1), QStringLiteral("2024-05-01 12:00:0%1").arg(row),
                                       bodies[row]});
        }
        // Every field comes back as a string, the header row included.
        QCOMPARE(QJsonDocument::fromJson(python.readAllStandardOutput()).array(), expected);
    }

    void boxWithoutAFile() {
        TempWorkDir dir;

        const CliRun run = RunIn(dir, {QStringLiteral("box"), QStringLiteral("rx")});

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, kEmptyRxTable);
        // Showing a box that has no file creates it empty.
        QVERIFY(dir.Exists(kRxFile));
        QCOMPARE(dir.ReadBytes(kRxFile), QByteArray());
    }

    void anUnopenableBoxStopsBeforeTheGateway_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("boxFile");
        // box rx never contacts the gateway anyway. recv tx shows that the box is opened before
        // any request goes out.
        QTest::newRow("box rx") << QStringList{QStringLiteral("box"), QStringLiteral("rx")}
                                << kRxFile;
        QTest::newRow("recv tx") << QStringList{QStringLiteral("recv"), QStringLiteral("tx")}
                                 << kTxFile;
    }
    void anUnopenableBoxStopsBeforeTheGateway() {
        QFETCH(QStringList, args);
        QFETCH(QString, boxFile);
        ScriptedServer server;
        TempWorkDir dir;
        // A directory in the file's place: it cannot be opened as a file.
        QVERIFY(dir.Dir().mkdir(boxFile));

        const CliRun run = RunAgainst(server.Address(), dir, args, QStringLiteral("pw"));

        QCOMPARE(run.err, kInitFailedLine);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(server.Requests().empty());
        // The directory in the file's place is not a file, so no begin time, run log or other file
        // was made.
        QCOMPARE(dir.Dir().entryList(QDir::Files), QStringList());
    }

    // A box saved in another encoding is no box: it is neither read as an
    // empty one nor overwritten by the next fetch.
    void aBoxInAnotherEncodingStopsBeforeTheGateway_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("box rx") << QStringList{QStringLiteral("box"), QStringLiteral("rx")};
        QTest::newRow("recv rx") << QStringList{QStringLiteral("recv"), QStringLiteral("rx")};
    }
    void aBoxInAnotherEncodingStopsBeforeTheGateway() {
        QFETCH(QStringList, args);
        ScriptedServer server;
        TempWorkDir dir;
        const QByteArray utf8 = "0|10086|3|2024-05-01 12:00:00|hi\r\n";
        // The bytes are written directly, not through ListFileBytes, so the file is plain UTF-8.
        dir.Write(kRxFile, utf8);

        const CliRun run = RunAgainst(server.Address(), dir, args, QStringLiteral("pw"));

        QCOMPARE(run.err, kInitFailedLine);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(server.Requests().empty());
        // The file keeps its bytes: it was neither replaced nor emptied.
        QCOMPARE(dir.ReadBytes(kRxFile), utf8);
    }

    // While another console has the directory, recv waits for it up to 10 s,
    // then gives up without touching the box.
    void aDirectoryInUseIsWaitedForUpToTenSeconds_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("exitCode");
        // Held 1 s, the lock is let go within the wait. Held 11 s, the lock outlasts the 10 s
        // wait.
        QTest::newRow("let go after a second") << 1000 << 0;
        QTest::newRow("held on") << 11000 << 1;
    }
    void aDirectoryInUseIsWaitedForUpToTenSeconds() {
        QFETCH(int, heldMs);
        QFETCH(int, exitCode);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:1;20240501120000:3:10086:hi|E;\"}");
        TempWorkDir dir;
        auto other = std::make_unique<WorkDirLock>(dir.Dir());
        QString why;
        // A wait of 0 ms takes the lock at once; the test process itself is the holder.
        QVERIFY(other->Take(std::chrono::milliseconds(0), why));
        std::thread letGo([&other, heldMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
            // Resetting the pointer destroys the lock, which releases the directory.
            other.reset();
        });
        QElapsedTimer timer;
        timer.start();

        const CliRun run = RunAgainst(server.Address(), dir, {QStringLiteral("recv"), QStringLiteral("rx")},
                                      QStringLiteral("pw"));
        const qint64 elapsed = timer.elapsed();
        letGo.join();

        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            // 900 instead of 1000 allows 100 ms of timing slack.
            QVERIFY2(elapsed >= 900, qPrintable(QString::number(elapsed)));
            QVERIFY(run.out.contains("10086"));
            return;
        }
        // From 9900 to 12000 ms: the full 10 s wait with slack on both sides.
        QVERIFY2(elapsed >= 9900 && elapsed < 12000, qPrintable(QString::number(elapsed)));
        // The message names the native path and the test process's own pid, since the test process
        // holds the lock.
        QCOMPARE(run.err, QStringLiteral("%1 is in use by another console (process %2).\n")
                              .arg(QDir::toNativeSeparators(dir.Dir().absolutePath()))
                              .arg(QCoreApplication::applicationPid())
                              .toUtf8());
        QVERIFY(server.Requests().empty());
        // Giving up happens before the box is opened, so no box file is created.
        QVERIFY(!dir.Exists(kRxFile));
    }

    // A console killed while it held the directory does not keep it.
    void aLockLeftByAKilledConsoleIsTakenOver() {
        ScriptedServer slow;
        // The 3 s delay keeps the first console inside its request, still holding the lock, when
        // it is killed.
        slow.Queue({200, "{\"result\":\"ok\",\"content\":\"total:0;\"}", std::chrono::seconds(3), false});
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:1;20240501120000:3:10086:hi|E;\"}");
        TempWorkDir dir;
        // Started without RunCli so the test can kill the process midway; the password therefore
        // goes into the environment here.
        QProcess killed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VUVOZAZ_PASSWORD"), QStringLiteral("pw"));
        killed.setProcessEnvironment(env);
        killed.start(QStringLiteral(VUVOZAZ_CLI_PATH),
                     {QStringLiteral("--server"), slow.Address(), QStringLiteral("--dir"), dir.Dir().path(),
                      QStringLiteral("recv"), QStringLiteral("rx")});
        // Its request has come, so it holds the lock.
        QVERIFY(slow.WaitForRequests(1, std::chrono::seconds(10)));
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        // Killing the process leaves the lock file in place.
        QVERIFY(dir.Exists(QString::fromUtf16(WorkDirLock::kFileName)));
        QElapsedTimer timer;
        timer.start();

        const CliRun run = RunAgainst(server.Address(), dir, {QStringLiteral("recv"), QStringLiteral("rx")},
                                      QStringLiteral("pw"));

        QCOMPARE(run.exitCode, 0);
        // Under 5 s is far below the 10 s wait, so the stale lock was taken over rather than
        // waited out.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(run.out.contains("10086"));
    }

    void badUsageExitsTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("box without a box")
            << QStringList{QStringLiteral("box")} << QByteArray("box needs rx or tx\n");
        // Box names are case-sensitive: RX is refused.
        QTest::newRow("recv of an unknown box")
            << QStringList{QStringLiteral("recv"), QStringLiteral("RX")}
            << QByteArray("recv takes rx or tx, not RX\n");
        QTest::newRow("box of two boxes")
            << QStringList{QStringLiteral("box"), QStringLiteral("rx"), QStringLiteral("tx")}
            << QByteArray("box takes one box; unexpected tx\n");
        // An option after the box counts as an unexpected argument, not an option.
        QTest::newRow("recv with an option after the box")
            << QStringList{QStringLiteral("recv"), QStringLiteral("tx"), QStringLiteral("--port")}
            << QByteArray("recv takes one box; unexpected --port\n");
        QTest::newRow("box with an unknown format")
            << QStringList{QStringLiteral("box"), QStringLiteral("rx"), QStringLiteral("--format=xml")}
            << QByteArray("box: unknown format xml; use table, json or csv\n");
        QTest::newRow("box with a format without its value")
            << QStringList{QStringLiteral("box"), QStringLiteral("rx"), QStringLiteral("--format")}
            << QByteArray("--format needs a value\n");
    }
    void badUsageExitsTwo() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        TempWorkDir dir;

        const CliRun run = RunAgainst(server.Address(), dir, args, QStringLiteral("pw"));

        // The exact comparison here is stricter than the contains check inside VerifyBadUsage.
        QCOMPARE(run.err, err);
        VerifyBadUsage(run, err, server.Requests().size(), dir.Dir());
    }

    void helpDescribesTheBoxCommands() {
        // Runs without --dir in the test's own working directory; help needs no box.
        const CliRun top = RunCli({QStringLiteral("--help")});
        const CliRun recv = RunCli({QStringLiteral("recv"), QStringLiteral("--help")});
        const CliRun box = RunCli({QStringLiteral("box"), QStringLiteral("--help")});

        QCOMPARE(top.exitCode, 0);
        // Each command's usage line in the top help starts with two spaces after a line break.
        QVERIFY(top.out.contains("\n  recv (rx | tx) [--format table|json|csv]\n"));
        QVERIFY(top.out.contains("\n  box (rx | tx) [--format table|json|csv]\n"));
        QVERIFY(top.out.contains("\n  delete-sms"));
        QCOMPARE(recv.exitCode, 0);
        // A command's own --help starts with its usage line.
        QVERIFY(recv.out.startsWith("  recv (rx | tx) [--format table|json|csv]\n"));
        QCOMPARE(box.exitCode, 0);
        QVERIFY(box.out.startsWith("  box (rx | tx) [--format table|json|csv]\n"));
    }
};

QTEST_GUILESS_MAIN(CliBoxesTest)
#include "tst_cli_boxes.moc"
