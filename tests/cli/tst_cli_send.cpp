/*
 * Runs the command-line program's send and results commands end to end through RunCli, against
 * either a ScriptedServer that replays queued bodies and records requests, or a SimProcess gateway
 * simulator, inside a fresh TempWorkDir. Tests judge a run by its exit code (0 done, 1 failed, 2
 * bad usage, 3 sent but not followable), its stdout and stderr bytes, the recorded requests, and
 * the UTF-16LE box file, task file and run log left in the directory. Refusal, failure and
 * bad-usage cases end in shared Verify helpers that are given the run, the expected error, and
 * what the server or directory saw.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>

#include "api/run_log.h"
#include "api/utf16le.h"
#include "cli_runner.h"
#include "device/device_messages.h"
#include "list_file_bytes.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "sms/sms_messages.h"
#include "temp_work_dir.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
const QString kBoxFile = QString::fromUtf16(kSendResultFileName);
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
const QString kTaskFile = QStringLiteral("sendtasks.txt");
// A four-port reply whose states let ports 1 to 3 be chosen; port 4's state is the one the tests
// expect to be refused.
const std::string kFourPortsReply =
    "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
// The task id 7 given here is the one that later querytxsms bodies must carry.
const std::string kTaskSevenReply = "{\"result\":\"ok\",\"content\":\"taskid:7\"}";

QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Expected stderr lines are the UTF-8 message text followed by one LF.
QByteArray Line(const char16_t* text) {
    return Text(text).toUtf8() + '\n';
}

QStringList GatewayArgs(const QString& address, const TempWorkDir& dir) {
    return {QStringLiteral("--server"), address, QStringLiteral("--dir"), dir.Dir().path()};
}

// The default password serves the scripted server; simulator runs pass sim.Password() instead.
CliInput InputFor(const TempWorkDir& dir, const QString& password = QStringLiteral("pw")) {
    return {password, {}, dir.Dir().path()};
}

// The box file's lines, after checking its byte-order mark; the piece after
// the last LF is dropped, so a CR before an LF would stay in sight.
QStringList BoxLines(const QByteArray& bytes) {
    // The two-byte mark is skipped before decoding. A file that does not end in LF gets a marker
    // line appended, so a line-count compare fails visibly instead of quietly losing the last
    // line.
    if (!bytes.startsWith(kUtf16LeByteOrderMark)) return {QStringLiteral("no byte-order mark")};
    QStringList lines =
        QString(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2))).split(u'\n');
    if (lines.takeLast() != QString()) lines.append(QStringLiteral("no LF at the end"));
    return lines;
}

// The numbers of a send that the tests follow, and where their rows end up:
// each number's row goes on top, so the last number is the first row.
const QString kNumbers = QStringLiteral("10086,+4915,123");
// Typed order 10086, +4915, 123 becomes 123, +4915, 10086 from the top, because each new row is
// put above the previous one.
const QStringList kNumbersTopFirst{QStringLiteral("123"), QStringLiteral("+4915"),
                                   QStringLiteral("10086")};
// The message has '|', '%' and CR LF. Compared with kMessageInFile, '|' is stored as \x06, '%' as
// \x07 and CR LF as two \x7f, while the table prints CR LF as the text \r\n.
const QByteArray kMessage = "Hi|100%\r\nbye";
// The message as the box file keeps it, and as the table shows it.
const QString kMessageInFile =
    QStringLiteral("Hi\x06") + QStringLiteral("100\x07\x7f\x7f") + QStringLiteral("bye");
const QString kMessageInTable = QStringLiteral("Hi|100%\\r\\nbye");
// A row already in the box before a send. New rows go above it and its leading row number moves
// down, so after three new rows its "0" must read "3".
const QString kEarlierRow = QStringLiteral("0|9|555|1|2020-01-01 00:00:00|succeed|old\x06one");

}  // namespace

class CliSendTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fail rate of 0 must give "succeed" rows and a rate of 100 "failed" rows; the two rows also
    // cover both output forms.
    void waitTakesTheFinalResultsIntoTheBox_data() {
        QTest::addColumn<QString>("failRate");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("json");
        QTest::newRow("delivered, table")
            << QStringLiteral("0") << QStringLiteral("succeed") << false;
        QTest::newRow("failed, json") << QStringLiteral("100") << QStringLiteral("failed") << true;
    }
    void waitTakesTheFinalResultsIntoTheBox() {
        QFETCH(QString, failRate);
        QFETCH(QString, state);
        QFETCH(bool, json);
        // The simulator is asked to deliver after 0 seconds, so the ten-second wait should see
        // every result final.
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--deliver-after"), QStringLiteral("0"),
                                  QStringLiteral("--fail-rate"), failRate});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        // The earlier row lets the test check that the new rows go on top and that the old row is
        // renumbered.
        dir.Write(kBoxFile, ListFileBytes({kEarlierRow}, u"\n"));
        dir.Write(QStringLiteral("message.txt"), kMessage);
        const QStringList globals = json ? QStringList{QStringLiteral("--json")} : QStringList{};

        const CliRun run =
            RunCli(GatewayArgs(sim.Address(), dir) + globals +
                       QStringList{QStringLiteral("send"), QStringLiteral("--to"), kNumbers,
                                   QStringLiteral("--ports"), QStringLiteral("2,3"),
                                   QStringLiteral("--message-file"),
                                   dir.FilePath(QStringLiteral("message.txt")),
                                   QStringLiteral("--wait"), QStringLiteral("10")},
                   InputFor(dir, sim.Password()));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = BoxLines(dir.ReadBytes(kBoxFile));
        // The three new rows come first, followed by the earlier row.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[3], QStringLiteral("3") + kEarlierRow.mid(1));
        const QRegularExpression timeForm(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        QJsonArray expectedJson;
        // Each new row is checked field by field, and the JSON the program should print is built
        // from the same fields.
        for (int i = 0; i < 3; ++i) {
            const QStringList fields = lines[i].split(u'|');
            QCOMPARE(fields.size(), 7);
            // Field 0 is the row number counted from the top; field 1 is the task id the simulator
            // gave this send.
            QCOMPARE(fields[0], QString::number(i));
            QCOMPARE(fields[1], QStringLiteral("0"));
            QCOMPARE(fields[2], kNumbersTopFirst[i]);
            // The gateway picks which of the offered ports 2 and 3 carries each number, so either
            // one is accepted.
            QVERIFY2(fields[3] == u"2" || fields[3] == u"3", qPrintable(fields[3]));
            QVERIFY2(timeForm.match(fields[4]).hasMatch(), qPrintable(fields[4]));
            QCOMPARE(fields[5], state);
            QCOMPARE(fields[6], kMessageInFile);
            // JSON carries the message as it was sent, kMessage, not the box file's stored form.
            expectedJson.append(
                QJsonObject{{QStringLiteral("taskid"), fields[1]},
                            {QStringLiteral("phonenum"), fields[2]},
                            {QStringLiteral("port"), fields[3]},
                            {QStringLiteral("time"), fields[4]},
                            {QStringLiteral("state"), fields[5]},
                            {QStringLiteral("message"), QString::fromUtf8(kMessage)}});
        }

        if (json) {
            QVERIFY(run.out.endsWith('\n'));
            QJsonParseError error;
            const QJsonDocument printed = QJsonDocument::fromJson(run.out, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, run.out.constData());
            QCOMPARE(printed.array(), expectedJson);
            return;
        }
        const QStringList printed = QString::fromUtf8(run.out).split(u'\n');
        // Splitting on LF leaves an empty piece after the final break, hence the extra 1.
        QCOMPARE(printed.size(),
                 1 + 3 + 1);  // header, the new rows, the piece after the last break
        QVERIFY(printed[0].startsWith(u"num  taskid  phonenum  port"));
        for (int i = 0; i < 3; ++i) {
            // The task id and port words are not checked here; the time is rebuilt from words 4
            // and 5 and compared with the box file's time.
            const QStringList words = printed[i + 1].split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(words.size(), 8);  // the time holds a blank
            QCOMPARE(words[0], QString::number(i));
            QCOMPARE(words[2], kNumbersTopFirst[i]);
            QCOMPARE(words[4] + u' ' + words[5],
                     expectedJson.at(i).toObject().value(u"time").toString());
            QCOMPARE(words[6], state);
            QCOMPARE(words[7], kMessageInTable);
        }
    }

    // Both rows end in exit 1. The first row keeps answering without a final result until the
    // one-second wait runs out; the second row answers with no result records and must write its
    // reason to the run log.
    void waitFailsWhenAResultIsMissing_data() {
        QTest::addColumn<std::string>("queryReply");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("logged");
        QTest::newRow("never final")
            << std::string("{\"result\":\"ok\",\"content\":\"taskid:7:1:1;1:10086:1\"}")
            << QByteArray("1 number(s) still without a final result after 1 s\n") << QString();
        QTest::newRow("no result records")
            << std::string("{\"result\":\"ok\",\"content\":\"taskid:7:0:0;\"}")
            << QByteArray("no result for 10086; see the run log\n") << Text(kResultNoResultLog);
    }
    void waitFailsWhenAResultIsMissing() {
        QFETCH(std::string, queryReply);
        QFETCH(QByteArray, err);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kTaskSevenReply);
        // Several identical query replies are queued, so repeated polls within the wait get the
        // same answer.
        for (int i = 0; i < 5; ++i) server.QueueBody(queryReply);
        TempWorkDir dir;

        const CliRun run = RunCli(
            GatewayArgs(server.Address(), dir) +
                QStringList{QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("10086"),
                            QStringLiteral("--auto"), QStringLiteral("--message"),
                            QStringLiteral("hi"), QStringLiteral("--wait"), QStringLiteral("1")},
            InputFor(dir));

        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, err);
        QVERIFY(run.out.startsWith("num  taskid"));
        QCOMPARE(run.out.count('\n'), 1);
        QVERIFY(!dir.ReadBytes(kBoxFile).contains('|'));
        const auto requests = server.Requests();
        QVERIFY(requests.size() >= 3);
        // Request 0 is getportinfo and request 1 is txsms, so the first poll is request 2, asking
        // for task 7 and the one number.
        QCOMPARE(requests[2].body,
                 std::string("{\"event\":\"querytxsms\",\"taskid\":\"7\",\"num\":\"10086\"}"));
        // The run log is written in UTF-16LE, so the expected text is converted before searching
        // the raw bytes.
        if (!logged.isEmpty()) QVERIFY(dir.ReadBytes(kRunLog).contains(ToUtf16Le(logged)));
    }

    // Every row passes the argument checks and is refused only after the port-state reply, so
    // exactly the getportinfo request is expected and nothing is sent.
    void refusalsSendNothing_data() {
        QTest::addColumn<std::string>("portStates");
        QTest::addColumn<QStringList>("args");  // after "send"
        QTest::addColumn<QByteArray>("err");
        const std::string fourPorts = "0,0,2,14";
        const QString hi = QStringLiteral("hi");
        auto send = [](const QString& to, const QStringList& rest) {
            return QStringList{QStringLiteral("--to"), to} + rest;
        };
        const QStringList port1{QStringLiteral("--ports"), QStringLiteral("1")};
        const QStringList autoPorts{QStringLiteral("--auto")};
        const QStringList message{QStringLiteral("--message"), hi};
        QStringList fiftyNumbers;
        for (int i = 0; i < 50; ++i) fiftyNumbers.append(QString::number(10000 + i));

        QTest::newRow("no port chosen")
            << fourPorts
            << send(QStringLiteral("10086"),
                    QStringList{QStringLiteral("--ports"), QString()} + message)
            << Line(kSelectPortsMessage);
        // Ports are checked against the gateway's count of four, so 5 is named.
        QTest::newRow("a port beyond the gateway's four")
            << fourPorts
            << send(QStringLiteral("10086"),
                    QStringList{QStringLiteral("--ports"), QStringLiteral("3,5")} + message)
            << QByteArray("Port 5 cannot be used!\n");
        // Ports appear to be checked in ascending order: 5,4,1 gives 1,4,5, and 4 is the first
        // refused, ahead of 5.
        QTest::newRow("a Need PIN port, the first refused named")
            << fourPorts
            << send(QStringLiteral("10086"),
                    QStringList{QStringLiteral("--ports"), QStringLiteral("5,4,1")} + message)
            << QByteArray("Port 4 cannot be used!\n");
        // With --auto and every state in this reply refused, no port is left to choose.
        QTest::newRow("auto with no usable port")
            << std::string("11,14,15,11") << send(QStringLiteral("1"), autoPorts + message)
            << Line(kNoUsablePortMessage);
        QTest::newRow("no number")
            << fourPorts << send(QString(), port1 + message) << Line(kEnterNumberMessage);
        QTest::newRow("a letter in a number")
            << fourPorts << send(QStringLiteral("1,2x"), port1 + message)
            << Line(kBadNumbersMessage);
        // CR LF is refused here, while a bare LF between numbers is accepted in
        // sentPrintsTheTaskId.
        QTest::newRow("CR LF between numbers")
            << fourPorts << send(QStringLiteral("10086\r\n123"), port1 + message)
            << Line(kBadNumbersMessage);
        // Fifty numbers, 10000 to 10049, joined with a trailing comma, are refused as too many.
        QTest::newRow("50 numbers and a trailing comma")
            << fourPorts << send(fiftyNumbers.join(u',') + u',', port1 + message)
            << Line(kTooManyNumbersMessage);
        // "café" cannot go out as GSM-7bit, so the program asks for UCS-2 instead of sending.
        QTest::newRow("accented letter with GSM-7bit")
            << fourPorts
            << send(QStringLiteral("10086"),
                    port1 + QStringList{QStringLiteral("--message"), QStringLiteral("caf\u00e9")})
            << Line(kUseUcs2Message);
        // Exactly one character over a length of 300 with --ucs2 is refused.
        QTest::newRow("301 characters with UCS-2")
            << fourPorts
            << send(QStringLiteral("10086"),
                    port1 + QStringList{QStringLiteral("--ucs2"), QStringLiteral("--message"),
                                        QString(301, u'\u00e9')})
            << Line(kUcs2TooLongMessage);
        // In GSM-7bit, 601 plain letters are refused.
        QTest::newRow("601 characters with GSM-7bit")
            << fourPorts
            << send(QStringLiteral("10086"),
                    port1 + QStringList{QStringLiteral("--message"), QString(601, u'a')})
            << Line(kGsm7TooLongMessage);
        QTest::newRow("no message")
            << fourPorts
            << send(QStringLiteral("10086"), port1 + QStringList{QStringLiteral("--message"), {}})
            << Line(kEnterMessageMessage);
    }
    void refusalsSendNothing() {
        QFETCH(std::string, portStates);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        // Only the port-info reply is queued, so a txsms request that slipped through would go
        // unanswered.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:" + portStates +
                         ";\"}");
        TempWorkDir dir;

        const CliRun run =
            RunCli(GatewayArgs(server.Address(), dir) + QStringList{QStringLiteral("send")} + args,
                   InputFor(dir));

        VerifyRefusedAfterPortStates(run, err, server.Requests());
    }

    // Each row checks the txsms body: num keeps the numbers exactly as typed; port lists the
    // chosen ports ascending, or "-1" for --auto; encoding is "0" for GSM-7bit and "8" for UCS-2;
    // smsinfo holds the message unchanged.
    void sentPrintsTheTaskId_data() {
        QTest::addColumn<QStringList>("globals");
        QTest::addColumn<QStringList>("args");  // after "send"; FILE is a UTF-8 message file
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("smsinfo");
        QTest::addColumn<QByteArray>("out");
        // A comma, a blank and an LF separate these numbers, and they must reach the gateway
        // unchanged.
        const QString numbers = QStringLiteral("10086, +49 15\n123");
        QTest::newRow("ports in any order, GSM-7bit, table")
            << QStringList{}
            << QStringList{QStringLiteral("--to"), numbers, QStringLiteral("--ports=3,1"),
                           QStringLiteral("--message"), QStringLiteral("a \"b\" \\c")}
            << numbers << QStringLiteral("1,3") << QStringLiteral("0")
            << QStringLiteral("a \"b\" \\c") << QByteArray("taskid 7\n");
        QTest::newRow("auto ports, UCS-2 from a file, json")
            << QStringList{QStringLiteral("--json")}
            << QStringList{QStringLiteral("--auto"),         QStringLiteral("--ucs2"),
                           QStringLiteral("--to"),           QStringLiteral("10086"),
                           QStringLiteral("--message-file"), QStringLiteral("FILE")}
            << QStringLiteral("10086") << QStringLiteral("-1") << QStringLiteral("8")
            << QStringLiteral("Gr\u00fc\u00dfe\r\n\u4f60\u597d") << QByteArray("{\"taskid\":7}\n");
    }
    void sentPrintsTheTaskId() {
        QFETCH(QStringList, globals);
        QFETCH(QStringList, args);
        QFETCH(QString, num);
        QFETCH(QString, port);
        QFETCH(QString, encoding);
        QFETCH(QString, smsinfo);
        QFETCH(QByteArray, out);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kTaskSevenReply);
        TempWorkDir dir;
        // The file is written for every row but only used where FILE stands in the arguments.
        dir.Write(QStringLiteral("message.txt"), smsinfo.toUtf8());
        args.replaceInStrings(QStringLiteral("FILE"), dir.FilePath(QStringLiteral("message.txt")));

        const CliRun run = RunCli(GatewayArgs(server.Address(), dir) + globals +
                                      QStringList{QStringLiteral("send")} + args,
                                  InputFor(dir));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        const auto requests = server.Requests();
        // Just getportinfo and txsms: without --wait nothing is polled.
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        const QJsonObject body =
            QJsonDocument::fromJson(QByteArray::fromStdString(requests[1].body)).object();
        QCOMPARE(body.value(u"event").toString(), QStringLiteral("txsms"));
        QCOMPARE(body.value(u"num").toString(), num);
        QCOMPARE(body.value(u"port").toString(), port);
        QCOMPARE(body.value(u"encoding").toString(), encoding);
        QCOMPARE(body.value(u"smsinfo").toString(), smsinfo);
        // A send that does not wait writes no box file.
        QVERIFY(!dir.Exists(kBoxFile));
    }

    // A dry run makes the send's checks, port states included, and says what
    // it would post; the gateway sees the getportinfo only.
    void dryRunPostsNothing_data() {
        // An empty out marks a refused row; such a row is checked against err through the refusal
        // helper.
        QTest::addColumn<QStringList>("globals");
        QTest::addColumn<QStringList>("args");  // after "send --dry-run"
        QTest::addColumn<QByteArray>("out");    // empty: refused with `err`
        QTest::addColumn<QByteArray>("err");
        const QStringList to{QStringLiteral("--to"), QStringLiteral("10086,123456")};
        const QStringList ports{QStringLiteral("--ports"), QStringLiteral("3,1")};
        auto message = [](const QString& text) { return QStringList{QStringLiteral("--message"), text}; };
        QTest::newRow("ports, GSM-7bit")
            << QStringList() << to + ports + message(QStringLiteral("Hello world!"))
            << QByteArray("numbers: 10086,123456\nports: 1,3\nencoding: GSM-7bit\ncharacters: 12\nparts: 1\n")
            << QByteArray();
        // 159 letters and one '{' count as 161 characters, so '{' counts twice, and 161 needs two
        // parts.
        QTest::newRow("an extension character making 161")
            << QStringList() << to + ports + message(QString(159, u'a') + u'{')
            << QByteArray("numbers: 10086,123456\nports: 1,3\nencoding: GSM-7bit\ncharacters: 161\nparts: 2\n")
            << QByteArray();
        // The numbers' LF is printed escaped as \n, and 71 UCS-2 characters already need two
        // parts.
        QTest::newRow("auto ports, UCS2, numbers on two lines")
            << QStringList()
            << QStringList{QStringLiteral("--to"), QStringLiteral("10086\n123"), QStringLiteral("--auto"),
                           QStringLiteral("--ucs2")} +
                   message(QString(71, u'\u0416'))
            << QByteArray("numbers: 10086\\n123\nports: -1\nencoding: UCS2\ncharacters: 71\nparts: 2\n")
            << QByteArray();
        // "a|b" counts as 4 characters, so '|' also counts twice in GSM-7bit.
        QTest::newRow("json") << QStringList{QStringLiteral("--json")}
                              << QStringList{QStringLiteral("--to"), QStringLiteral("10086\n123"),
                                             QStringLiteral("--auto")} +
                                     message(QStringLiteral("a|b"))
                              << QByteArray("{\"numbers\":\"10086\\n123\",\"ports\":\"-1\",\"encoding\":"
                                            "\"GSM-7bit\",\"characters\":4,\"parts\":1}\n")
                              << QByteArray();
        QTest::newRow("accented letter with GSM-7bit")
            << QStringList() << to + ports + message(QStringLiteral("caf\u00e9")) << QByteArray()
            << Line(kUseUcs2Message);
        // Even a dry run checks port states, so port 4 is refused the same way a real send would
        // be.
        QTest::newRow("a Need PIN port") << QStringList()
                                         << to + QStringList{QStringLiteral("--ports"), QStringLiteral("4")} +
                                                message(QStringLiteral("hi"))
                                         << QByteArray() << QByteArray("Port 4 cannot be used!\n");
        QTest::newRow("no message") << QStringList() << to + ports + message(QString()) << QByteArray()
                                    << Line(kEnterMessageMessage);
    }
    void dryRunPostsNothing() {
        QFETCH(QStringList, globals);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        // A txsms reply is queued only so that a wrongful post would get an answer; the request
        // count still catches it.
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kTaskSevenReply);
        TempWorkDir dir;

        const CliRun run =
            RunCli(GatewayArgs(server.Address(), dir) + globals +
                       QStringList{QStringLiteral("send"), QStringLiteral("--dry-run")} + args,
                   InputFor(dir));

        // No box file appears in any dry-run row, refused or not.
        QVERIFY(!dir.Exists(kBoxFile));
        if (out.isEmpty()) return VerifyRefusedAfterPortStates(run, err, server.Requests());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QVERIFY(requests[0].body.find("getportinfo") != std::string::npos);
    }

    // Each row fails after the program has posted or tried to post, and its reason must reach the
    // run log: a refused getportinfo, a txsms left unanswered, a refused txsms, and a 502 error
    // page.
    void gatewayAnswersEndTheSend_data() {
        QTest::addColumn<std::string>("portInfoReply");
        QTest::addColumn<std::string>("txsmsReply");  // empty: the connection closes unanswered
        QTest::addColumn<int>("txsmsStatus");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("logged");
        const std::string refused = "{\"result\":\"error\",\"content\":\"no\"}";
        const std::string errorPage = "<html>502 Bad Gateway: the upstream is not ok</html>";
        QTest::newRow("getportinfo refused")
            << refused << std::string() << 200 << Line(kConnectFailedMessage)
            << QString::fromStdString(refused);
        QTest::newRow("txsms unanswered") << kFourPortsReply << std::string() << 200
                                          << Line(kPostErrorMessage) + Line(kMayHaveReceivedMessage)
                                          << Text(kSendSmsPostErrorLog);
        QTest::newRow("txsms refused") << kFourPortsReply << refused << 200 << Line(kDecodeErrorMessage)
                                       << QString::fromStdString(refused);
        // The page contains "ok" and comes with status 502, yet it must still be reported as a
        // decode error and logged in full.
        QTest::newRow("txsms answered by an error page that says ok")
            << kFourPortsReply << errorPage << 502 << Line(kDecodeErrorMessage)
            << QString::fromStdString(errorPage);
    }
    void gatewayAnswersEndTheSend() {
        QFETCH(std::string, portInfoReply);
        QFETCH(std::string, txsmsReply);
        QFETCH(int, txsmsStatus);
        QFETCH(QByteArray, err);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(portInfoReply);
        // Queue takes a status, a body, a delay and whether to close the connection without
        // answering; the close is chosen exactly when the row's body is empty.
        server.Queue({txsmsStatus, txsmsReply, {}, txsmsReply.empty()});
        TempWorkDir dir;

        const CliRun run = RunCli(
            GatewayArgs(server.Address(), dir) +
                QStringList{QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("10086"),
                            QStringLiteral("--auto"), QStringLiteral("--message"),
                            QStringLiteral("hi"), QStringLiteral("--wait"), QStringLiteral("5")},
            InputFor(dir));

        VerifyFailureLogged(run, err, dir.ReadBytes(kRunLog), logged);
        // Nothing is polled for a task that was not recorded.
        QVERIFY(server.Requests().size() <= 2);
    }

    // The gateway took the message, but its task has no place to be followed
    // in: exit 3, "sent, results unknown", and nothing is asked about it.
    void aTaskIdAbove255ExitsThree_data() {
        // Both rows must stop after txsms, since a task that cannot be followed is never polled.
        QTest::addColumn<QStringList>("wait");
        QTest::newRow("without waiting") << QStringList();
        QTest::newRow("waiting") << QStringList{QStringLiteral("--wait"), QStringLiteral("5")};
    }
    void aTaskIdAbove255ExitsThree() {
        QFETCH(QStringList, wait);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        // 300 is above 255, the limit named in the test.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"taskid:300\"}");
        TempWorkDir dir;

        const CliRun run = RunCli(GatewayArgs(server.Address(), dir) +
                                      QStringList{QStringLiteral("send"), QStringLiteral("--to"),
                                                  QStringLiteral("10086"), QStringLiteral("--auto"),
                                                  QStringLiteral("--message"), QStringLiteral("hi")} +
                                      wait,
                                  InputFor(dir));

        // Exit 3 means sent but not followed: nothing goes to stdout, and stderr gives the limit
        // message plus a line naming task 300.
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, Line(kTaskIdTooLargeMessage) +
                              "The message was sent as task 300, but its results cannot be followed.\n");
        QCOMPARE(server.Requests().size(), size_t(2));
    }

    // However slow the gateway's answers, --wait SECONDS ends on time.
    void waitEndsOnTimeWithASlowGateway() {
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kTaskSevenReply);
        // Each of the three polls is answered only after 4 s, longer than the whole 2 s wait, so
        // only a cut-off can end the wait in time.
        for (int poll = 0; poll < 3; ++poll) {
            server.Queue({200, "{\"result\":\"ok\",\"content\":\"taskid:7:1:0;1:10086:3\"}",
                          std::chrono::seconds(4), false});
        }
        TempWorkDir dir;
        QElapsedTimer timer;
        timer.start();

        const CliRun run = RunCli(
            GatewayArgs(server.Address(), dir) +
                QStringList{QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("10086,10010"),
                            QStringLiteral("--auto"), QStringLiteral("--message"), QStringLiteral("hi"),
                            QStringLiteral("--wait"), QStringLiteral("2")},
            InputFor(dir));

        // Two seconds of waiting, one more at most, and the start of the program.
        QVERIFY2(timer.elapsed() < 3500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(run.exitCode, 1);
        // Both numbers count as open because no poll answer arrived within the wait.
        QVERIFY2(run.err.contains("2 number(s) still without a final result after 2 s"), run.err.constData());
    }

    void badUsageExitsTwoWithoutAnExchange_data() {
        // err holds text the usage message must contain, such as the option or value at fault.
        QTest::addColumn<QStringList>("args");  // after "send"; DIR is the working directory
        QTest::addColumn<QByteArray>("err");
        const QStringList to{QStringLiteral("--to"), QStringLiteral("10086")};
        const QStringList ports{QStringLiteral("--ports"), QStringLiteral("1")};
        const QStringList message{QStringLiteral("--message"), QStringLiteral("hi")};
        // Builds an otherwise valid send whose only fault is the given port list.
        auto withPorts = [&](const QString& list) {
            return to + QStringList{QStringLiteral("--ports"), list} + message;
        };
        QTest::newRow("no numbers") << ports + message << QByteArray("--to");
        QTest::newRow("numbers twice") << to + to + ports + message << QByteArray("twice");
        QTest::newRow("ports and auto")
            << to + ports + QStringList{QStringLiteral("--auto")} + message << QByteArray("--auto");
        QTest::newRow("neither ports nor auto") << to + message << QByteArray("--auto");
        // The range 1 to 32 is checked before any exchange, independent of the gateway's four
        // ports.
        QTest::newRow("port 0") << withPorts(QStringLiteral("0")) << QByteArray("1 to 32");
        QTest::newRow("port 33") << withPorts(QStringLiteral("3,33")) << QByteArray("1 to 32");
        QTest::newRow("a letter in the ports")
            << withPorts(QStringLiteral("3,x")) << QByteArray("3,x");
        QTest::newRow("an empty port") << withPorts(QStringLiteral("3,,4")) << QByteArray("3,,4");
        QTest::newRow("a blank in the ports")
            << withPorts(QStringLiteral("3, 4")) << QByteArray("3, 4");
        QTest::newRow("no message") << to + ports << QByteArray("--message");
        QTest::newRow("message and message file")
            << to + ports + message +
                   QStringList{QStringLiteral("--message-file"), QStringLiteral("DIR")}
            << QByteArray("--message-file");
        QTest::newRow("a message file that is not there")
            << to + ports +
                   QStringList{QStringLiteral("--message-file"), QStringLiteral("DIR/none")}
            << QByteArray("DIR/none");
        QTest::newRow("a wait that is no number")
            << to + ports + message + QStringList{QStringLiteral("--wait"), QStringLiteral("soon")}
            << QByteArray("soon");
        // --wait and --dry-run together are a usage error, named by --dry-run.
        QTest::newRow("a wait with a dry run")
            << to + ports + message + QStringList{QStringLiteral("--wait"), QStringLiteral("5"),
                                                  QStringLiteral("--dry-run")}
            << QByteArray("--dry-run");
        QTest::newRow("a negative wait")
            << to + ports + message + QStringList{QStringLiteral("--wait"), QStringLiteral("-1")}
            << QByteArray("-1");
        // An option given last with no value after it.
        QTest::newRow("a value missing at the end")
            << to + ports + QStringList{QStringLiteral("--message")} << QByteArray("needs a value");
        QTest::newRow("an unknown option")
            << to + ports + message + QStringList{QStringLiteral("--cc")} << QByteArray("--cc");
    }
    void badUsageExitsTwoWithoutAnExchange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        TempWorkDir dir;
        // DIR becomes the real directory in both the arguments and the expected text, so the check
        // matches the path that is printed.
        args.replaceInStrings(QStringLiteral("DIR"), dir.Dir().path());
        err.replace("DIR", dir.Dir().path().toUtf8());

        const CliRun run =
            RunCli(GatewayArgs(server.Address(), dir) + QStringList{QStringLiteral("send")} + args,
                   InputFor(dir));

        VerifyBadUsage(run, err, server.Requests().size(), dir.Dir());
    }

    void resultsPrintsTheBox_data() {
        QTest::addColumn<QStringList>("globals");
        QTest::addColumn<QByteArray>("out");
        // Stored \x06, \x07 and \x7f\x7f print as '|', '%' and the text \r\n, and a stored
        // backslash is doubled; columns are padded to the widest entry.
        QTest::newRow("table")
            << QStringList{}
            << QByteArray(
                   "num  taskid  phonenum  port  time                 state    message\n"
                   "0    5       10086     2     2024-05-01 12:00:00  succeed  a|b%\\r\\nc\\\\d\n"
                   "1    14      +4915     11    2024-04-30 08:05:09  failed   x\n");
        QTest::newRow("json")
            << QStringList{QStringLiteral("--json")}
            << QByteArray(
                   "[{\"taskid\":\"5\",\"phonenum\":\"10086\",\"port\":\"2\","
                   "\"time\":\"2024-05-01 12:00:00\",\"state\":\"succeed\","
                   "\"message\":\"a|b%\\r\\nc\\\\d\"},"
                   "{\"taskid\":\"14\",\"phonenum\":\"+4915\",\"port\":\"11\","
                   "\"time\":\"2024-04-30 08:05:09\",\"state\":\"failed\",\"message\":\"x\"}]\n");
    }
    void resultsPrintsTheBox() {
        QFETCH(QStringList, globals);
        QFETCH(QByteArray, out);
        TempWorkDir dir;
        const QByteArray box =
            ListFileBytes({QStringLiteral("0|5|10086|2|2024-05-01 12:00:00|succeed|a\x06") +
                               QStringLiteral("b\x07\x7f\x7f") + QStringLiteral("c\\d"),
                           QStringLiteral("1|14|+4915|11|2024-04-30 08:05:09|failed|x")},
                          u"\n");
        dir.Write(kBoxFile, box);

        // No --server is given: results reads only the box file, so the password is empty.
        const CliRun run = RunCli(QStringList{QStringLiteral("--dir"), dir.Dir().path()} + globals +
                                      QStringList{QStringLiteral("results")},
                                  InputFor(dir, {}));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        // Printing the results leaves the box file's bytes unchanged.
        QCOMPARE(dir.ReadBytes(kBoxFile), box);
    }

    void resultsWithoutABox() {
        TempWorkDir dir;
        const QStringList args{QStringLiteral("--dir"), dir.Dir().path(),
                               QStringLiteral("results")};

        // This run must come first: the removal checks that it created the box file, and only then
        // can a directory take the file's place.
        const CliRun missing = RunCli(args, InputFor(dir, {}));
        // QFile::remove returns true only if the file existed, so created shows that the run
        // without a box made one.
        const bool created = QFile::remove(dir.FilePath(kBoxFile));
        // A directory in the file's place: it cannot be opened as a file.
        QVERIFY(QDir().mkdir(dir.FilePath(kBoxFile)));
        const CliRun unreadable = RunCli(args, InputFor(dir, {}));

        QCOMPARE(missing.err, QByteArray());
        QCOMPARE(missing.exitCode, 0);
        QVERIFY(created);
        // With no box, only the header is printed, its columns fitted to the header words.
        QCOMPARE(missing.out, QByteArray("num  taskid  phonenum  port  time  state  message\n"));
        QCOMPARE(unreadable.err, Line(kInitSendSmsFailedMessage));
        QCOMPARE(unreadable.exitCode, 1);
        QCOMPARE(unreadable.out, QByteArray());
    }

    // A send left to itself is followed later: its numbers wait in
    // sendtasks.txt until `results --follow` takes their results in.
    void followTakesTheResultsOfAnEarlierSend() {
        // With delivery after 1 second, the send finishes before the results are final, leaving
        // its numbers in the task file.
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--deliver-after"), QStringLiteral("1"),
                                  QStringLiteral("--fail-rate"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        dir.Write(kBoxFile, ListFileBytes({kEarlierRow}, u"\n"));
        dir.Write(QStringLiteral("message.txt"), kMessage);

        const CliRun sent = RunCli(
            GatewayArgs(sim.Address(), dir) +
                QStringList{QStringLiteral("send"), QStringLiteral("--to"), kNumbers, QStringLiteral("--ports"),
                            QStringLiteral("2,3"), QStringLiteral("--message-file"),
                            dir.FilePath(QStringLiteral("message.txt"))},
            InputFor(dir, sim.Password()));
        // The task file is read between the two runs, while it still holds the waiting numbers.
        const QStringList waiting = BoxLines(dir.ReadBytes(kTaskFile));
        const CliRun followed =
            RunCli(GatewayArgs(sim.Address(), dir) +
                       QStringList{QStringLiteral("results"), QStringLiteral("--follow"), QStringLiteral("--wait"),
                                   QStringLiteral("10")},
                   InputFor(dir, sim.Password()));

        QCOMPARE(sent.exitCode, 0);
        QCOMPARE(waiting.size(), 3);
        for (int k = 0; k < 3; ++k) {
            // Task-file rows follow typed order (10086, +4915, 123), the reverse of the box's
            // top-first order; each row carries task 0, the ports "2,3", and the message in box
            // form.
            QVERIFY2(waiting[k].startsWith(QStringLiteral("0|%1|%2|2,3|").arg(k).arg(kNumbersTopFirst[2 - k])),
                     qPrintable(waiting[k]));
            QVERIFY2(waiting[k].endsWith(u'|' + kMessageInFile), qPrintable(waiting[k]));
        }
        QCOMPARE(followed.err, QByteArray());
        QCOMPARE(followed.exitCode, 0);
        const QStringList box = BoxLines(dir.ReadBytes(kBoxFile));
        const QStringList printed = QString::fromUtf8(followed.out).split(u'\n');
        QCOMPARE(box.size(), 4);
        QCOMPARE(printed.size(), 1 + 3 + 1);  // header, the new rows, the piece after the last break
        for (int i = 0; i < 3; ++i) {
            const QStringList fields = box[i].split(u'|');
            QCOMPARE(fields.mid(0, 3), QStringList({QString::number(i), "0", kNumbersTopFirst[i]}));
            QCOMPARE(fields.mid(5), QStringList({"succeed", kMessageInFile}));
            // Box row i matches task row 2-i, and its time must appear there, so the follow keeps
            // the time recorded at send.
            QVERIFY2(waiting[2 - i].contains(u'|' + fields[4] + u'|'), qPrintable(fields[4]));
            const QStringList words = printed[i + 1].split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(words.size(), 8);  // the time holds a blank
            QCOMPARE(words[2], kNumbersTopFirst[i]);
            QCOMPARE(words[6], QStringLiteral("succeed"));
        }
        QCOMPARE(box[3], QStringLiteral("3") + kEarlierRow.mid(1));
        // Once every result is taken in, the task file is left holding only its byte-order mark.
        QCOMPARE(dir.ReadBytes(kTaskFile), QByteArray(kUtf16LeByteOrderMark));
    }

    // Each row is a usage error for results: --wait without --follow, a wait that is not a number,
    // and an unknown argument.
    void followTakesWaitOnly_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("a wait without --follow") << QStringList{QStringLiteral("--wait"), QStringLiteral("5")};
        QTest::newRow("a wait that is no number")
            << QStringList{QStringLiteral("--follow"), QStringLiteral("--wait"), QStringLiteral("soon")};
        QTest::newRow("another argument") << QStringList{QStringLiteral("--all")};
    }
    void followTakesWaitOnly() {
        QFETCH(QStringList, args);
        TempWorkDir dir;

        const CliRun run = RunCli(QStringList{QStringLiteral("--dir"), dir.Dir().path(), QStringLiteral("results")} + args,
                                  InputFor(dir, {}));

        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!run.err.isEmpty());
        // A refused results run does not create the box file, unlike the plain run in
        // resultsWithoutABox.
        QVERIFY(!dir.Exists(kBoxFile));
    }

    void helpDescribesSendAndResults() {
        const CliRun top = RunCli({QStringLiteral("--help")});
        const CliRun send = RunCli({QStringLiteral("send"), QStringLiteral("--help")});
        const CliRun results = RunCli({QStringLiteral("results"), QStringLiteral("--help")});

        QCOMPARE(top.exitCode, 0);
        // Top-level help lists both commands; each command's own help starts with its usage line.
        QVERIFY(top.out.contains("\n  send --to NUMBERS"));
        QVERIFY(top.out.contains("\n  results [--format table|json|csv]\n"));
        QCOMPARE(send.exitCode, 0);
        QVERIFY(send.out.startsWith("  send --to NUMBERS"));
        QVERIFY(send.out.contains("--dry-run"));
        QCOMPARE(results.exitCode, 0);
        QVERIFY(results.out.startsWith("  results [--format table|json|csv]\n"));
        QVERIFY(results.out.contains("\n  results --follow [--wait SECONDS]"));
    }
};

QTEST_GUILESS_MAIN(CliSendTest)
#include "tst_cli_send.moc"
