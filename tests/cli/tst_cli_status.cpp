/*
 * Tests the console's status command against the simulator and against a scripted server. The
 * tests cover the table and JSON output of port states, the cap at 32 shown ports, failures that
 * leave a run-log entry, usage errors that exit 2, and the help text. One shared helper builds the
 * --dir arguments. Another checks a failed connect: exit code 1, the connect-failed message alone
 * on stderr, and exactly one UTF-16LE run-log entry in the --dir directory, with none in the
 * starting directory. A successful run must leave no run log at all.
 */
#include <httplib.h>

#include <QDateTime>
#include <QStringDecoder>
#include <QtTest>

#include "api/run_log.h"
#include "api/utf16le.h"
#include "cli_runner.h"
#include "dead_ends.h"
#include "device/device_messages.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "temp_work_dir.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// RunLog::kFileName is a UTF-16 literal, converted once here so every test can name the log file.
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
// Four ports with states 0,0,2,14, which the expected table names idle, idle, ringing and Need
// PIN.
const QStringList kFourPorts{QStringLiteral("--ports"), QStringLiteral("4"),
                             QStringLiteral("--states"), QStringLiteral("0,0,2,14")};

// Keeps the working directory apart from the starting directory, so the tests can tell where the
// run log is written.
QStringList DirArgs(const TempWorkDir& dir) {
    return {QStringLiteral("--dir"), dir.Dir().path()};
}

// A failed status run: the console's message alone, and one run-log entry
// with `logText` in DIR, none in the directory the program started in.
void VerifyConnectFailed(const CliRun& run, const TempWorkDir& dir, const TempWorkDir& startDir,
                         const QString& logText) {
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QString::fromUtf16(kConnectFailedMessage).toUtf8() + '\n');
    QVERIFY(!startDir.Exists(kRunLog));
    const QByteArray log = dir.ReadBytes(kRunLog);
    // The log entry is three spaces, the logged text and CRLF, all in UTF-16LE; the 19-character
    // stamp before it takes 2 bytes per character, 38 bytes in all.
    const QByteArray entryEnd = ToUtf16Le(QStringLiteral("   ") + logText + QStringLiteral("\r\n"));
    constexpr qsizetype kStampBytes = 19 * 2;
    QVERIFY(log.startsWith(kUtf16LeByteOrderMark));
    QVERIFY(log.endsWith(entryEnd));
    // The size pins the file to the BOM, one stamp and one entry; for example, logText "x" gives
    // an entry of 6 characters, 12 bytes, so the file is 2 + 38 + 12 = 52 bytes.
    QCOMPARE(log.size(), 2 + kStampBytes + entryEnd.size());
    // The stamp bytes start right after the 2-byte BOM; they must parse with the same format, so
    // the size fixes the stamp's length and this check fixes its form.
    const QString stamp = QStringDecoder(QStringDecoder::Utf16LE).decode(log.mid(2, kStampBytes));
    QVERIFY2(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid(),
             qPrintable(stamp));
}

}  // namespace

class CliStatusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsThePortStates_data() {
        QTest::addColumn<QStringList>("args");  // between the server options and "status"
        QTest::addColumn<QString>("password");  // for VUVOZAZ_PASSWORD
        QTest::addColumn<QByteArray>("stdinBytes");
        QTest::addColumn<QByteArray>("out");
        // The header is followed by one line per port, with the port and code columns
        // right-aligned.
        QTest::newRow("table") << QStringList{} << QStringLiteral("pw") << QByteArray()
                               << QByteArray(
                                      "port   code  state\n"
                                      "   1      0  idle\n"
                                      "   2      0  idle\n"
                                      "   3      2  ringing\n"
                                      "   4     14  Need PIN\n");
        // The environment gives "not this" while stdin gives "pw\n". The simulator accepts only
        // pw, so this row passes only if the password comes from stdin with its line break
        // dropped.
        QTest::newRow("json, password from stdin")
            << QStringList{QStringLiteral("--json"), QStringLiteral("--password-stdin")}
            << QStringLiteral("not this") << QByteArray("pw\n")
            << QByteArray(
                   "{\"connected\":true,\"portCount\":4,\"ports\":["
                   "{\"port\":1,\"code\":0,\"state\":\"idle\"},"
                   "{\"port\":2,\"code\":0,\"state\":\"idle\"},"
                   "{\"port\":3,\"code\":2,\"state\":\"ringing\"},"
                   "{\"port\":4,\"code\":14,\"state\":\"Need PIN\"}]}\n");
    }
    void printsThePortStates() {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(QByteArray, stdinBytes);
        QFETCH(QByteArray, out);
        // The simulator is started with user op and password pw, matching the --user and password
        // the console is given.
        SimProcess sim(kSimPath,
                       kFourPorts + QStringList{QStringLiteral("--user"), QStringLiteral("op")},
                       QStringLiteral("pw"));
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        TempWorkDir startDir;

        // The starting directory differs from --dir, and neither may hold a run log after a
        // successful run.
        const CliRun run = RunCli(QStringList{QStringLiteral("--server"), sim.Address(),
                                              QStringLiteral("--user"), QStringLiteral("op")} +
                                      DirArgs(dir) + args + QStringList{QStringLiteral("status")},
                                  {password, stdinBytes, startDir.Dir().path()});

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        QVERIFY(!dir.Exists(kRunLog));
    }

    void showsNoMoreThanThirtyTwoPorts() {
        // 40 ports: the first 31 idle, port 32 Need PUK, the 8 beyond the table talking.
        QStringList codes(31, QStringLiteral("0"));
        // 31 zeros, then 15, then eight 3s, giving the 40 states announced by portnum:40.
        codes << QStringLiteral("15") << QStringList(8, QStringLiteral("3"));
        const std::string reply = "{\"result\":\"ok\",\"content\":\"portnum:40;portstate:" +
                                  codes.join(u',').toStdString() + ";\"}";
        ScriptedServer server;
        // One queued reply for each of the two console runs below.
        server.QueueBody(reply);
        server.QueueBody(reply);
        TempWorkDir dir;
        const QStringList args = QStringList{QStringLiteral("--server"), server.Address(),
                                             QStringLiteral("--user"), QStringLiteral("op")} +
                                 DirArgs(dir);
        const CliInput input{QStringLiteral("pw"), {}, dir.Dir().path()};

        const CliRun table = RunCli(args + QStringList{QStringLiteral("status")}, input);
        const CliRun json =
            RunCli(args + QStringList{QStringLiteral("--json"), QStringLiteral("status")}, input);

        const auto requests = server.Requests();
        // Each run makes exactly one request; the first one is checked for path, body and Basic
        // credentials "op:pw".
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, std::string("{\"event\":\"getportinfo\"}"));
        QCOMPARE(QByteArray::fromStdString(requests[0].Header("Authorization")),
                 "Basic " + QByteArray("op:pw").toBase64());
        QCOMPARE(table.exitCode, 0);
        const QList<QByteArray> lines = table.out.split('\n');
        QCOMPARE(lines.size(), 1 + 32 + 1);  // header, rows, the empty piece after the last break
        // lines[0] is the header, so lines[32] is the row for port 32, the last one shown.
        QCOMPARE(lines[32], QByteArray("  32     15  Need PUK"));
        QCOMPARE(json.exitCode, 0);
        QVERIFY(
            json.out.startsWith("{\"connected\":true,\"portCount\":40,\"ports\":["
                                "{\"port\":1,\"code\":0,\"state\":\"idle\"},"));
        QVERIFY(json.out.endsWith(",{\"port\":32,\"code\":15,\"state\":\"Need PUK\"}]}\n"));
        // portCount still reports 40, but the ports list stops at 32 entries, ending with port 32.
        QCOMPARE(json.out.count("{\"port\":"), 32);
    }

    void refusedCredentialsLeaveTheRefusalInTheRunLog() {
        SimProcess sim(kSimPath, kFourPorts);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // The page the simulator answers a wrong password with, asked for directly.
        httplib::Client plain("127.0.0.1", sim.Port());
        // With a wrong password the simulator answers 401, and that page's body is the text
        // expected in the run-log entry.
        plain.set_basic_auth("XwqOgssSngvq", "wrong");
        const auto direct =
            plain.Post("/API/QueryInfo", "{\"event\":\"getportinfo\"}", "application/json");
        QVERIFY(direct && direct->status == 401);
        const QString refusal = QString::fromStdString(direct->body);
        TempWorkDir dir;
        TempWorkDir startDir;

        const CliRun run = RunCli(QStringList{QStringLiteral("--server"), sim.Address()} +
                                      DirArgs(dir) + QStringList{QStringLiteral("status")},
                                  {QStringLiteral("wrong"), {}, startDir.Dir().path()});

        VerifyConnectFailed(run, dir, startDir, refusal);
    }

    // A server error is no port state, even when its page reads like one.
    void anErrorStatusFailsTheConnect() {
        // The body is a well-formed port reply; only its 500 status makes it a failure.
        const std::string page = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
        ScriptedServer server;
        // The last field false means the server answers rather than closing the connection
        // unanswered.
        server.Queue({500, page, {}, false});
        TempWorkDir dir;
        TempWorkDir startDir;

        const CliRun run = RunCli(QStringList{QStringLiteral("--server"), server.Address()} +
                                      DirArgs(dir) + QStringList{QStringLiteral("status")},
                                  {QStringLiteral("pw"), {}, startDir.Dir().path()});

        // The run log records the page body that came with the 500.
        VerifyConnectFailed(run, dir, startDir, QString::fromStdString(page));
    }

    void unreachableGatewayLogsThePostError() {
        // Connections to this address are refused, so the entry holds the fixed post-error text
        // instead of a server reply.
        RefusingPort refusing;
        TempWorkDir dir;
        TempWorkDir startDir;

        const CliRun run = RunCli(QStringList{QStringLiteral("--server"), refusing.Address()} +
                                      DirArgs(dir) + QStringList{QStringLiteral("status")},
                                  {QStringLiteral("pw"), {}, startDir.Dir().path()});

        VerifyConnectFailed(run, dir, startDir, QString::fromUtf16(kPortInfoPostErrorLog));
    }

    void badUsageExitsTwoWithoutAnExchange_data() {
        // "PORT" stands for the scripted server's port, "DIR" for the working directory.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        // Both address rows expect this message: a host name instead of an IP, and a trailing path
        // after the port.
        const QByteArray badAddress = QString::fromUtf16(kBadServerIpMessage).toUtf8();
        QTest::newRow("a name for the address")
            << QStringList{QStringLiteral("--server"), QStringLiteral("localhost:PORT"),
                           QStringLiteral("--dir"), QStringLiteral("DIR"), QStringLiteral("status")}
            << badAddress;
        QTest::newRow("a path after the address")
            << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:PORT/"),
                           QStringLiteral("--dir"), QStringLiteral("DIR"), QStringLiteral("status")}
            << badAddress;
        QTest::newRow("a working directory that does not exist")
            << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:PORT"),
                           QStringLiteral("--dir"), QStringLiteral("DIR/missing"),
                           QStringLiteral("status")}
            << QByteArray("missing");
        QTest::newRow("an argument after status")
            << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:PORT"),
                           QStringLiteral("--dir"),    QStringLiteral("DIR"),
                           QStringLiteral("status"),   QStringLiteral("now")}
            << QByteArray("now");
    }
    void badUsageExitsTwoWithoutAnExchange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        TempWorkDir dir;
        // PORT is replaced before DIR, so a temporary path that happens to contain "PORT" is left
        // intact.
        args.replaceInStrings(QStringLiteral("PORT"), QString::number(server.Port()));
        args.replaceInStrings(QStringLiteral("DIR"), dir.Dir().path());

        // The temporary directory also serves as the starting directory, so the helper can look
        // for stray files in one place.
        const CliRun run = RunCli(args, {QStringLiteral("pw"), {}, dir.Dir().path()});

        // The request count is passed in so the helper can require that the server was never
        // contacted.
        VerifyBadUsage(run, err, server.Requests().size(), dir.Dir());
    }

    void helpDescribesStatus() {
        ScriptedServer server;
        // Top-level help runs without any server option.
        const CliRun top = RunCli({QStringLiteral("--help")});
        // status --help comes after a valid server, and the scripted server must still receive no
        // request.
        const CliRun status = RunCli({QStringLiteral("--server"), server.Address(),
                                      QStringLiteral("status"), QStringLiteral("--help")});

        QCOMPARE(top.exitCode, 0);
        QVERIFY(top.out.contains("\n  status\n"));
        QCOMPARE(status.exitCode, 0);
        QVERIFY(status.out.startsWith("  status\n"));
        QVERIFY(status.out.contains("--json"));
        QVERIFY(server.Requests().empty());
    }
};

QTEST_GUILESS_MAIN(CliStatusTest)
#include "tst_cli_status.moc"
