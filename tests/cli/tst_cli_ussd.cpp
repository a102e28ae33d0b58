/*
 * Tests the console's ussd send and recv subcommands. Against the simulator, a send followed by a
 * recv on one port returns the answer text, while another port has none. Against a scripted server
 * that answers in queue order, each exchange first posts getportinfo and then the USSD request,
 * whose path and JSON body are checked. Refusals caused by port state or text send only the port
 * query, gateway failures exit 1 and write a run-log entry, and usage errors exit 2 without any
 * request. The help text is checked last.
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
#include "ussd/ussd_messages.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
// Ports 1 and 2 idle, 3 unusable, 4 Need PIN.
const std::string kFourPortsReply =
    "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,11,14;\"}";
// Every console exchange through the scripted server opens with this body; the tests compare the
// first request against it.
const std::string kGetPortInfo = "{\"event\":\"getportinfo\"}";
// The opening of an ok reply up to the start of its content; rows append the content text and the
// closing quote and brace.
const std::string kContentKey = "{\"result\":\"ok\",\"content\":\"";

// Converts a UTF-16 message constant into the UTF-8 line, ending in a newline, that the console
// prints.
QByteArray Line(const char16_t* text) {
    return QString::fromUtf16(text).toUtf8() + '\n';
}

// The working directory doubles as the starting directory. The default password is used with the
// scripted server, while simulator runs pass the simulator's own password.
CliRun Ussd(const QString& address, const TempWorkDir& dir, const QStringList& args,
            const QString& password = QStringLiteral("pw")) {
    return RunCli(QStringList{QStringLiteral("--server"), address, QStringLiteral("--dir"),
                              dir.Dir().path(), QStringLiteral("ussd")} +
                      args,
                  {password, {}, dir.Dir().path()});
}

// Gives the port as two arguments, "--port N"; one row uses the "--port=1" form instead.
QStringList Send(int port, const QString& text) {
    return {QStringLiteral("send"), QStringLiteral("--port"), QString::number(port), text};
}

QStringList Recv(int port) {
    return {QStringLiteral("recv"), QStringLiteral("--port"), QString::number(port)};
}

}  // namespace

class CliUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendThenRecvOnTheSimulator_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("one line") << QStringLiteral("*100#")
                                  << QByteArray(
                                         "Your balance is 5.00 EUR. Valid until 31.12.2027.\n");
        QTest::newRow("a menu of lines")
            << QStringLiteral("*123#")
            << QByteArray("Menu\n1 Balance\n2 Bundles\n3 Help\n0 Exit\n");
    }
    void sendThenRecvOnTheSimulator() {
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--ussd-after"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;

        // The order matters: the recv before any send must find nothing, and the recv after it
        // must see the answer.
        const CliRun before = Ussd(sim.Address(), dir, Recv(2), sim.Password());
        const CliRun send = Ussd(sim.Address(), dir, Send(2, code), sim.Password());
        const CliRun recv = Ussd(sim.Address(), dir, Recv(2), sim.Password());
        const CliRun otherPort = Ussd(sim.Address(), dir, Recv(1), sim.Password());

        QCOMPARE(before.out, QByteArray());
        QCOMPARE(before.err, QByteArray("no USSD answer on port 2 yet\n"));
        QCOMPARE(before.exitCode, 1);
        QCOMPARE(send.err, QByteArray());
        QCOMPARE(send.out, Line(kSendUssdSucceedMessage));
        QCOMPARE(send.exitCode, 0);
        QCOMPARE(recv.err, QByteArray());
        QCOMPARE(recv.out, answer);
        QCOMPARE(recv.exitCode, 0);
        QCOMPARE(otherPort.exitCode, 1);
        // Neither a success nor a "no answer yet" result writes a run log.
        QVERIFY(!dir.Exists(kRunLog));
    }

    void exchangesAsTheDialogDoes_data() {
        QTest::addColumn<QStringList>("args");  // after "ussd"
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("body");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("exitCode");
        // Port 4 is Need PIN yet still accepted for sending. The quotes in the text reach the body
        // escaped as \", and the reply content "result:1" counts as success.
        QTest::newRow("send on a Need PIN port, quotes escaped")
            << Send(4, QStringLiteral("say \"hi\"")) << kContentKey + "result:1\"}"
            << std::string("/API/TaskHandle")
            << std::string("{\"event\":\"txussd\",\"port\":\"4\",\"ussd\":\"say \\\"hi\\\"\"}")
            << Line(kSendUssdSucceedMessage) << QByteArray() << 0;
        // The reply content "result:0" gives the failure message on stdout with exit code 1.
        QTest::newRow("send the gateway did not make")
            << QStringList{QStringLiteral("send"), QStringLiteral("--port=1"),
                           QStringLiteral("*100#")}
            << kContentKey + "result:0\"}" << std::string("/API/TaskHandle")
            << std::string("{\"event\":\"txussd\",\"port\":\"1\",\"ussd\":\"*100#\"}")
            << Line(kSendUssdFailedMessage) << QByteArray() << 1;
        // The content's text up to and including the first ';' is dropped, leaving "Balance 5.00".
        QTest::newRow("recv, head dropped")
            << Recv(2) << kContentKey + "x;Balance 5.00\"}" << std::string("/API/QueryInfo")
            << std::string("{\"event\":\"rxussd\",\"port\":\"2\"}") << QByteArray("Balance 5.00\n")
            << QByteArray() << 0;
        // Dropping "port:2;" leaves only "a", which the console reports as no answer yet, with
        // exit code 1.
        QTest::newRow("recv of a single character")
            << Recv(2) << kContentKey + "port:2;a\"}" << std::string("/API/QueryInfo")
            << std::string("{\"event\":\"rxussd\",\"port\":\"2\"}") << QByteArray()
            << QByteArray("no USSD answer on port 2 yet\n") << 1;
    }
    void exchangesAsTheDialogDoes() {
        QFETCH(QStringList, args);
        QFETCH(std::string, reply);
        QFETCH(std::string, path);
        QFETCH(std::string, body);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, exitCode);
        ScriptedServer server;
        // The first queued reply answers getportinfo, the second answers the USSD request.
        server.QueueBody(kFourPortsReply);
        server.QueueBody(reply);
        TempWorkDir dir;

        const CliRun run = Ussd(server.Address(), dir, args);

        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, exitCode);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].body, kGetPortInfo);
        QCOMPARE(requests[1].path, path);
        QCOMPARE(requests[1].body, body);
    }

    void refusalsSendNothing_data() {
        QTest::addColumn<QStringList>("args");  // after "ussd"
        QTest::addColumn<QByteArray>("err");
        const QString code = QStringLiteral("*100#");
        // Port 3 has state 11, port 5 is beyond the four ports reported, and the last two rows
        // fail on the text itself; in every case only the port query is sent.
        QTest::newRow("send on the unusable port 3")
            << Send(3, code) << Line(kPortUnavailableMessage);
        QTest::newRow("recv on the unusable port 3") << Recv(3) << Line(kPortUnavailableMessage);
        QTest::newRow("a port the gateway does not have")
            << Send(5, code) << Line(kPortUnavailableMessage);
        QTest::newRow("an empty text") << Send(1, QString()) << Line(kEnterMessageMessage);
        QTest::newRow("256 characters") << Send(1, QString(256, u'1')) << Line(kUssdTooLongMessage);
    }
    void refusalsSendNothing() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        TempWorkDir dir;

        const CliRun run = Ussd(server.Address(), dir, args);

        // The helper receives the full request list to confirm that nothing followed the port
        // query.
        VerifyRefusedAfterPortStates(run, err, server.Requests());
    }

    void gatewayFailuresExitOne_data() {
        QTest::addColumn<QStringList>("args");  // after "ussd"
        QTest::addColumn<std::string>("portInfoReply");
        QTest::addColumn<std::string>("reply");  // empty: the connection closes unanswered
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("logged");
        // A reply whose result is "error"; its body is what the run log must record.
        const std::string refused = "{\"result\":\"error\",\"content\":\"result:1\"}";
        const QStringList send = Send(1, QStringLiteral("*100#"));
        // The refused port query stops the run, so the second queued reply is never used.
        QTest::newRow("getportinfo refused")
            << send << refused << std::string() << Line(kConnectFailedMessage)
            << QString::fromStdString(refused);
        QTest::newRow("txussd unanswered")
            << send << kFourPortsReply << std::string() << Line(kPostErrorMessage)
            << QString::fromUtf16(kSendUssdPostErrorLog);
        QTest::newRow("rxussd unanswered")
            << Recv(1) << kFourPortsReply << std::string() << Line(kPostErrorMessage)
            << QString::fromUtf16(kRecvUssdPostErrorLog);
        // A refused rxussd counts as a decode error, not a post error, and its body is logged.
        QTest::newRow("rxussd refused")
            << Recv(1) << kFourPortsReply << refused << Line(kDecodeErrorMessage)
            << QString::fromStdString(refused);
    }
    void gatewayFailuresExitOne() {
        QFETCH(QStringList, args);
        QFETCH(std::string, portInfoReply);
        QFETCH(std::string, reply);
        QFETCH(QByteArray, err);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(portInfoReply);
        // An empty reply makes the server close the connection without answering, which the
        // console reports as a post error.
        server.Queue({200, reply, {}, reply.empty()});
        TempWorkDir dir;

        const CliRun run = Ussd(server.Address(), dir, args);

        // The run log is read from the working directory, which the helper compares with the
        // expected logged text.
        VerifyFailureLogged(run, err, dir.ReadBytes(kRunLog), logged);
    }

    void badUsageExitsTwoWithoutAnExchange_data() {
        QTest::addColumn<QStringList>("args");  // after "ussd"
        QTest::addColumn<QByteArray>("err");
        const QString code = QStringLiteral("*100#");
        const QString port = QStringLiteral("--port");
        QTest::newRow("no subcommand") << QStringList() << QByteArray("send, recv or box");
        QTest::newRow("an unknown subcommand")
            << QStringList{QStringLiteral("dial")} << QByteArray("dial");
        // Ports outside 1 to 32 are rejected by usage checks before any request, even though the
        // gateway reports only four ports.
        QTest::newRow("port 0") << Send(0, code) << QByteArray("1 to 32; not 0");
        QTest::newRow("port 33") << Recv(33) << QByteArray("1 to 32; not 33");
        QTest::newRow("a letter for a port")
            << QStringList{QStringLiteral("recv"), port, QStringLiteral("a")}
            << QByteArray("not a");
        QTest::newRow("no port") << QStringList{QStringLiteral("send"), code}
                                 << QByteArray("needs --port N");
        QTest::newRow("a port without its value")
            << QStringList{QStringLiteral("recv"), port} << QByteArray("--port needs a value");
        QTest::newRow("the port twice")
            << Recv(1) + QStringList{port, QStringLiteral("2")} << QByteArray("--port given twice");
        QTest::newRow("send without text")
            << QStringList{QStringLiteral("send"), port, QStringLiteral("1")}
            << QByteArray("needs the USSD TEXT");
        QTest::newRow("send with two texts")
            << Send(1, code) + QStringList{QStringLiteral("#")} << QByteArray("unexpected #");
        QTest::newRow("recv with a text")
            << Recv(1) + QStringList{code} << QByteArray("unexpected *100#");
        QTest::newRow("an unknown option")
            << Send(1, code) + QStringList{QStringLiteral("--wait")} << QByteArray("--wait");
    }
    void badUsageExitsTwoWithoutAnExchange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        TempWorkDir dir;

        const CliRun run = Ussd(server.Address(), dir, args);

        VerifyBadUsage(run, err, server.Requests().size(), dir.Dir());
    }

    void helpDescribesEveryUssdCommand() {
        // Neither help request needs a server, and help for ussd send prints the same text as help
        // for ussd.
        const CliRun ussd = RunCli({QStringLiteral("ussd"), QStringLiteral("--help")});
        const CliRun send =
            RunCli({QStringLiteral("ussd"), QStringLiteral("send"), QStringLiteral("--help")});
        const CliRun top = RunCli({QStringLiteral("--help")});

        QCOMPARE(ussd.exitCode, 0);
        QVERIFY(ussd.out.startsWith("  ussd send --port N TEXT\n"));
        QVERIFY(ussd.out.contains("\n  ussd recv --port N\n"));
        QVERIFY(ussd.out.contains("\n  ussd box --port N"));
        QCOMPARE(send.exitCode, 0);
        QCOMPARE(send.out, ussd.out);
        QCOMPARE(top.exitCode, 0);
        QVERIFY(top.out.contains("\n  ussd send --port N TEXT\n"));
        QVERIFY(top.out.contains("\n  ussd box --port N"));
        QVERIFY(top.out.contains("\n  delete-ussd "));
    }
};

QTEST_GUILESS_MAIN(CliUssdTest)
#include "tst_cli_ussd.moc"
