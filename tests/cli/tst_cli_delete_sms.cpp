/*
 * Runs the real delete-sms command end to end through RunCli. It talks either to a ScriptedServer,
 * which answers with queued bodies in queue order and records every request, or to a simulator
 * process. Every run that passes argument parsing first posts getportinfo, and the port states in
 * that reply decide whether the deletesms request to /API/TaskHandle follows. Each data-driven
 * slot fills its table in `_data`, then queues replies in exchange order and compares the exit
 * code, stdout, stderr and the exact request bodies on the wire.
 */
#include <QtTest>

#include "api/run_log.h"
#include "api/utf16le.h"
#include "cli_runner.h"
#include "device/device_messages.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "sms/sms_messages.h"
#include "temp_work_dir.h"

namespace {

// The simulator executable path is fixed at build time through a macro.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// The run log name is held as UTF-16, so it is converted once here for the TempWorkDir lookups.
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
// Ports 1 and 2 idle, 3 ringing, 4 Need PIN.
const std::string kFourPortsReply =
    "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
// A total of 0 is what the CLI turns into "No Match SMS", as the expected output in the table
// shows.
const std::string kNoMatchReply = "{\"result\":\"ok\",\"content\":\"total:0\"}";
// Any nonzero total here gives "Delete SMS Succeed!" in the rows that queue it.
const std::string kDeletedReply = "{\"result\":\"ok\",\"content\":\"total:3\"}";
// The first request must match this byte for byte, so the CLI's port query may not add fields or
// spaces.
const std::string kGetPortInfo = "{\"event\":\"getportinfo\"}";

// The message constants are UTF-16 literals, while the CLI writes UTF-8 lines, so this converts
// and adds the newline for comparison with captured bytes.
QByteArray Line(const char16_t* text) {
    return QString::fromUtf16(text).toUtf8() + '\n';
}

// Global options must come before the command; --dir points the CLI at the temp directory so that
// any run log lands where the test can read it.
QStringList GatewayArgs(const QString& address, const TempWorkDir& dir) {
    return {QStringLiteral("--server"), address, QStringLiteral("--dir"), dir.Dir().path()};
}

// The second CliInput field, left empty here, is the stdin text; the password goes in the first
// field.
CliInput InputFor(const TempWorkDir& dir, const QString& password = QStringLiteral("pw")) {
    return {password, {}, dir.Dir().path()};
}

// Every call goes through the same temp dir, so successive runs in one test share one run log.
CliRun DeleteSms(const QString& address, const TempWorkDir& dir, const QStringList& args,
                 const QString& password = QStringLiteral("pw")) {
    return RunCli(GatewayArgs(address, dir) + QStringList{QStringLiteral("delete-sms")} + args,
                  InputFor(dir, password));
}

// Builds the deletesms body by plain concatenation with no escaping, in the field order the CLI
// must emit, because the tests compare it with string equality. For example, Body("1,2,3", "", "",
// "", "s", "1") yields {"event":"deletesms","port":"1,2,3",...,"smsbox":"s","clear":"1"}.
std::string Body(const char* port, const char* phonenum, const char* begintime, const char* endtime,
                 const char* smsbox, const char* clear) {
    return std::string("{\"event\":\"deletesms\",\"port\":\"") + port + "\",\"phonenum\":\"" + phonenum +
           "\",\"begintime\":\"" + begintime + "\",\"endtime\":\"" + endtime + "\",\"smsbox\":\"" +
           smsbox + "\",\"clear\":\"" + clear + "\"}";
}

// --numbers with `count` numbers joined by commas, and `tail` behind them.
QStringList Numbers(int count, const QString& tail = {}) {
    // For example, Numbers(3, ",") gives "123,123,123,": `count` numbers have count minus one
    // commas, and the tail adds one more.
    return {QStringLiteral("--numbers"), QStringList(count, QStringLiteral("123")).join(u',') + tail};
}

}  // namespace

class CliDeleteSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show how the CLI fills the body: ports are sorted ascending ("3,1,2" becomes
    // "1,2,3"), the box defaults to s, and --all-ports sends an empty port. The clear field is "2"
    // only when all ports of a box are cleared with no numbers and no times; every other row sends
    // "1".
    void sendsTheDialogsRequest_data() {
        QTest::addColumn<QStringList>("args");  // after "delete-sms"
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QByteArray>("out");
        // Times are 14 digits, which the refusal table's 13-character row depends on.
        const QString begin = QStringLiteral("20121225170000");
        const QString end = QStringLiteral("20121226080000");
        QTest::newRow("ports in any order, the sent box by default, nothing matched")
            << QStringList{QStringLiteral("--ports"), QStringLiteral("3,1,2")} << kNoMatchReply
            << Body("1,2,3", "", "", "", "s", "1") << QByteArray("No Match SMS\n");
        // The "--box=r" form with an equals sign is accepted as well as a separate value.
        QTest::newRow("all ports of the received box: the whole box")
            << QStringList{QStringLiteral("--box=r"), QStringLiteral("--all-ports")} << kDeletedReply
            << Body("", "", "", "", "r", "2") << QByteArray("Delete SMS Succeed!\n");
        QTest::newRow("all ports, numbers and a time range")
            << QStringList{QStringLiteral("--all-ports"), QStringLiteral("--numbers"),
                           QStringLiteral("10086, +49 170"), QStringLiteral("--begin"), begin,
                           QStringLiteral("--end"), end, QStringLiteral("--box"), QStringLiteral("s")}
            << kDeletedReply << Body("", "10086, +49 170", "20121225170000", "20121226080000", "s", "1")
            << QByteArray("Delete SMS Succeed!\n");
        // With neither --ports nor --all-ports the command still runs and sends an empty port
        // list.
        QTest::newRow("no port chosen: an empty port list")
            << QStringList{QStringLiteral("--numbers"), QStringLiteral("10086")} << kNoMatchReply
            << Body("", "10086", "", "", "s", "1") << QByteArray("No Match SMS\n");
    }
    // Two replies are queued because the CLI posts getportinfo and then deletesms, and the server
    // answers them in that order.
    void sendsTheDialogsRequest() {
        QFETCH(QStringList, args);
        QFETCH(std::string, reply);
        QFETCH(std::string, body);
        QFETCH(QByteArray, out);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(reply);
        TempWorkDir dir;

        const CliRun run = DeleteSms(server.Address(), dir, args);

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        const auto requests = server.Requests();
        // Exactly two requests prove that the CLI neither retries nor sends anything after
        // deletesms.
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].body, kGetPortInfo);
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[1].body, body);
    }

    // These cases pass argument parsing but are refused once the port states or the values are
    // checked, so only getportinfo is exchanged. When only one time is given, the message names
    // the missing one: begin alone reports the end time format.
    void refusalsSendNothing_data() {
        QTest::addColumn<std::string>("portStates");
        QTest::addColumn<QStringList>("args");  // after "delete-sms"
        QTest::addColumn<QByteArray>("err");
        const std::string fourPorts = "0,0,2,14";
        const QStringList port1{QStringLiteral("--ports"), QStringLiteral("1")};
        const QString time = QStringLiteral("20121225170000");
        QTest::newRow("a port the dialog shows disabled")
            << fourPorts << QStringList{QStringLiteral("--ports"), QStringLiteral("1,4")}
            << QByteArray("Port 4 cannot be used!\n");
        // Port 17 is within the parser's 1 to 32 range, so it is refused only against the four
        // ports the reply reports.
        QTest::newRow("a port beyond the gateway's four")
            << fourPorts << QStringList{QStringLiteral("--ports"), QStringLiteral("17,3")}
            << QByteArray("Port 17 cannot be used!\n");
        QTest::newRow("all ports with no usable port")
            << std::string("11,14,15,11") << QStringList{QStringLiteral("--all-ports")}
            << Line(kNoUsablePortMessage);
        QTest::newRow("begin time alone")
            << fourPorts << port1 + QStringList{QStringLiteral("--begin"), time}
            << Line(kEndTimeFormatMessage);
        QTest::newRow("end time alone")
            << fourPorts << port1 + QStringList{QStringLiteral("--end"), time}
            << Line(kBeginTimeFormatMessage);
        QTest::newRow("a 13-character begin time")
            << fourPorts
            << port1 + QStringList{QStringLiteral("--begin"), time.left(13), QStringLiteral("--end"), time}
            << Line(kBeginTimeFormatMessage);
        QTest::newRow("a letter in the end time")
            << fourPorts
            << port1 + QStringList{QStringLiteral("--begin"), time, QStringLiteral("--end"),
                                   QStringLiteral("2012122517000x")}
            << Line(kBadEndTimeMessage);
        QTest::newRow("a semicolon between numbers")
            << fourPorts << port1 + QStringList{QStringLiteral("--numbers"), QStringLiteral("1;2")}
            << Line(kBadNumbersMessage);
        // Fifty numbers plus a trailing comma make 50 commas, which are refused, while
        // fiftyNumbersPass shows that 49 commas pass. The limit therefore falls on the comma
        // count.
        QTest::newRow("the 50th comma")
            << fourPorts << port1 + Numbers(50, QStringLiteral(",")) << Line(kTooManyNumbersMessage);
    }
    // Only the getportinfo reply is queued, so the case expects the CLI to stop after that one
    // exchange.
    void refusalsSendNothing() {
        QFETCH(std::string, portStates);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:" + portStates + ";\"}");
        TempWorkDir dir;

        const CliRun run = DeleteSms(server.Address(), dir, args);

        VerifyRefusedAfterPortStates(run, err, server.Requests());
    }

    // The accepted side of the comma limit: fifty numbers joined by 49 commas must reach the
    // gateway.
    void fiftyNumbersPass() {
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kDeletedReply);
        TempWorkDir dir;

        const CliRun run = DeleteSms(server.Address(), dir,
                                     QStringList{QStringLiteral("--ports"), QStringLiteral("2")} +
                                         Numbers(50));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(server.Requests().size(), size_t(2));
    }

    // Each row makes one of the two exchanges fail. Every row ends with exit code 1, a message on
    // stderr and the logged text in the run log.
    void gatewayFailuresExitOne_data() {
        QTest::addColumn<std::string>("portInfoReply");
        QTest::addColumn<std::string>("deleteReply");  // empty: the connection closes unanswered
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("logged");
        // Both exchanges treat result "error" as a failure, even though the content looks like a
        // valid total.
        const std::string refused = "{\"result\":\"error\",\"content\":\"total:0\"}";
        // When getportinfo is refused, the raw reply body is what ends up in the run log.
        QTest::newRow("getportinfo refused")
            << refused << std::string() << Line(kConnectFailedMessage)
            << QString::fromStdString(refused);
        QTest::newRow("deletesms unanswered")
            << kFourPortsReply << std::string() << Line(kPostErrorMessage)
            << QString::fromUtf16(kSendSmsPostErrorLog);
        QTest::newRow("deletesms refused") << kFourPortsReply << refused
                                           << Line(kDecodeErrorMessage)
                                           << QString::fromStdString(refused);
    }
    void gatewayFailuresExitOne() {
        QFETCH(std::string, portInfoReply);
        QFETCH(std::string, deleteReply);
        QFETCH(QByteArray, err);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(portInfoReply);
        // The fourth field asks the server to close without answering; it is set only when the
        // row's delete reply is empty.
        server.Queue({200, deleteReply, {}, deleteReply.empty()});
        TempWorkDir dir;

        const CliRun run = DeleteSms(server.Address(), dir,
                                     {QStringLiteral("--ports"), QStringLiteral("1")});

        // The run log is read from the shared temp dir that the CLI was pointed at with --dir.
        VerifyFailureLogged(run, err, dir.ReadBytes(kRunLog), logged);
    }

    // These are parse errors that exit with 2 before any exchange; the err column is a fragment
    // the message must contain. Port 0 and port 33 fall outside 1 to 32, and "3,,4" has an empty
    // item.
    void badUsageExitsTwoWithoutAnExchange_data() {
        QTest::addColumn<QStringList>("args");  // after "delete-sms"
        QTest::addColumn<QByteArray>("err");
        auto ports = [](const QString& list) { return QStringList{QStringLiteral("--ports"), list}; };
        QTest::newRow("port 0") << ports(QStringLiteral("0")) << QByteArray("1 to 32");
        QTest::newRow("port 33") << ports(QStringLiteral("3,33")) << QByteArray("3,33");
        QTest::newRow("a letter for a port") << ports(QStringLiteral("a")) << QByteArray("not a");
        QTest::newRow("an empty item") << ports(QStringLiteral("3,,4")) << QByteArray("3,,4");
        QTest::newRow("ports and all ports")
            << ports(QStringLiteral("1")) + QStringList{QStringLiteral("--all-ports")}
            << QByteArray("--all-ports");
        QTest::newRow("a box that is neither s nor r")
            << QStringList{QStringLiteral("--box"), QStringLiteral("x"), QStringLiteral("--all-ports")}
            << QByteArray("not x");
        QTest::newRow("numbers twice")
            << QStringList{QStringLiteral("--numbers"), QStringLiteral("1"), QStringLiteral("--numbers"),
                           QStringLiteral("2")}
            << QByteArray("--numbers given twice");
        QTest::newRow("a value missing at the end")
            << QStringList{QStringLiteral("--all-ports"), QStringLiteral("--begin")}
            << QByteArray("--begin needs a value");
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("--all-ports"), QStringLiteral("--force")}
            << QByteArray("--force");
    }
    // Nothing is queued, so any request would show up in the count passed to VerifyBadUsage.
    void badUsageExitsTwoWithoutAnExchange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        TempWorkDir dir;

        const CliRun run = DeleteSms(server.Address(), dir, args);

        VerifyBadUsage(run, err, server.Requests().size(), dir.Dir());
    }

    // Starts a four-port simulator, injects three received messages, and then deletes in a fixed
    // order. Each step checks the inbox state that the previous step left behind.
    void deletesOnTheSimulator() {
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        // Uses the raw command with --url so that the test can post to the simulator's own paths
        // as well as the gateway API.
        auto raw = [&](const QString& path, const QString& event) {
            return RunCli(GatewayArgs(sim.Address(), dir) +
                              QStringList{QStringLiteral("raw"), QStringLiteral("--url"),
                                          QStringLiteral("http://%1%2").arg(sim.Address(), path),
                                          event},
                          InputFor(dir, sim.Password()));
        };
        // An empty begintime asks for every received message, so this snapshot shows the whole
        // received box.
        auto received = [&] {
            return raw(QStringLiteral("/API/QueryInfo"),
                       QStringLiteral("{\"event\":\"queryrxsms\",\"begintime\":\"\"}"))
                .out;
        };
        // Two messages come from 10086 (ports 1 and 3) and one from 555 on port 3. Deleting port 3
        // with number 10086 should therefore remove only message b.
        const QStringList inbound{
            QStringLiteral("{\"port\":1,\"sender\":\"10086\",\"body\":\"a\",\"time\":\"20240501120000\"}"),
            QStringLiteral("{\"port\":3,\"sender\":\"10086\",\"body\":\"b\",\"time\":\"20240501130000\"}"),
            QStringLiteral("{\"port\":3,\"sender\":\"555\",\"body\":\"c\",\"time\":\"20240502090000\"}")};
        for (const QString& sms : inbound) {
            QCOMPARE(raw(QStringLiteral("/sim/inbound"), sms).exitCode, 0);
        }
        const QStringList port3Number10086{QStringLiteral("--box"), QStringLiteral("r"),
                                           QStringLiteral("--ports"), QStringLiteral("3"),
                                           QStringLiteral("--numbers"), QStringLiteral("10086")};

        // The order is significant: `again` repeats the same filter after b is gone, and the
        // sent-box run must leave the inbox as it was after `first`.
        const CliRun first = DeleteSms(sim.Address(), dir, port3Number10086, sim.Password());
        const QByteArray afterFirst = received();
        const CliRun again = DeleteSms(sim.Address(), dir, port3Number10086, sim.Password());
        const CliRun sentBox = DeleteSms(sim.Address(), dir, {QStringLiteral("--all-ports")},
                                         sim.Password());
        const QByteArray afterSentBox = received();
        const CliRun wholeBox = DeleteSms(sim.Address(), dir,
                                          {QStringLiteral("--all-ports"), QStringLiteral("--box"),
                                           QStringLiteral("r")},
                                          sim.Password());

        QCOMPARE(first.err, QByteArray());
        QCOMPARE(first.out, QByteArray("Delete SMS Succeed!\n"));
        QCOMPARE(first.exitCode, 0);
        // After the first delete, two of the three messages remain: a on port 1 and c from 555.
        QVERIFY2(afterFirst.contains("total:2;"), afterFirst.constData());
        QVERIFY2(afterFirst.contains("20240501120000:1:10086:a|E;"), afterFirst.constData());
        QVERIFY2(afterFirst.contains("20240502090000:3:555:c|E;"), afterFirst.constData());
        QCOMPARE(again.out, QByteArray("No Match SMS\n"));
        QCOMPARE(again.exitCode, 0);
        // Clearing the empty sent box leaves the received one alone.
        QCOMPARE(sentBox.out, QByteArray("No Match SMS\n"));
        // Equal snapshots show that clearing the sent box did not touch any received message.
        QCOMPARE(afterSentBox, afterFirst);
        QCOMPARE(wholeBox.out, QByteArray("Delete SMS Succeed!\n"));
        // Clearing all ports of the received box empties it, so the query's content starts with
        // total:0.
        QVERIFY2(received().contains("\"content\":\"total:0"), received().constData());
    }

    // The usage line must start the sub-command help and also appear on its own indented line
    // inside the top-level help.
    void helpDescribesDeleteSms() {
        const CliRun help = RunCli({QStringLiteral("delete-sms"), QStringLiteral("--help")});
        const CliRun top = RunCli({QStringLiteral("--help")});

        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("  delete-sms [--box s|r]"));
        QCOMPARE(top.exitCode, 0);
        QVERIFY(top.out.contains("\n  delete-sms [--box s|r]"));
    }
};

QTEST_GUILESS_MAIN(CliDeleteSmsTest)
#include "tst_cli_delete_sms.moc"
