/*
 * Exercises the `ussd box` subcommand end to end, running the tool as its own process against
 * either the simulator or a ScriptedServer that replays queued replies in order. A run that gets
 * past its options reads the port states first and only then asks for the chosen port's USSD
 * records, so the scripted tests queue the port-state body before the records body. Between runs
 * the tool keeps one begin-time file per port in the work directory. The tests check what is
 * printed, the exit code, which requests were sent and how those files change, including under
 * --reset.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include "api/run_log.h"
#include "api/utf16le.h"
#include "cli_runner.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "temp_work_dir.h"

namespace {

// Path of the simulator executable, fixed at build time through the VUVOZAZ_SIM_PATH definition.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Name of the run log: successful runs must leave no such file, and failing ones write their error
// text into it as UTF-16LE.
const QString kRunLog = QString::fromUtf16(RunLog::kFileName);
// Begin time that --reset writes into the files it resets, and that is sent as begintime when a
// port is asked from the start.
const QByteArray kFromTheBeginning = "00000000000000";
const QString kBalance = QStringLiteral("Your balance is 5.00 EUR. Valid until 31.12.2027.");
// Port-state reply for a four-port gateway; failuresExitOne relies on the states it lists, with
// port 3 refused before any records request and port 4 asked.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,11,14;\"}";
// Port-state reply for 32 ports all in the same state, so any port from 1 to 32 can be fetched.
const std::string kThirtyTwoPorts =
    "{\"result\":\"ok\",\"content\":\"portnum:32;portstate:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;\"}";

// Begin-time file of one port; for example, port 1 gives Config_Ussd_1.txt.
QString BeginTimeFile(int port) { return QStringLiteral("Config_Ussd_%1.txt").arg(port); }

// Puts --server and --dir in front of `args`, so every run talks to `address` and keeps its files
// in `dir`; the password and the directory are also handed to RunCli.
CliRun RunAgainst(const QString& address, const TempWorkDir& dir, const QStringList& args,
                  const QString& password = QStringLiteral("pw")) {
    return RunCli(QStringList{QStringLiteral("--server"), address, QStringLiteral("--dir"),
                              dir.Dir().path()} +
                      args,
                  {password, {}, dir.Dir().path()});
}

QStringList UssdBox(const QStringList& args) {
    return QStringList{QStringLiteral("ussd"), QStringLiteral("box")} + args;
}

// The device time of a display time "YYYY-MM-DD hh:mm:ss".
QByteArray DeviceTime(QString displayTime) {
    // Strips the separators, so "2016-12-08 10:14:59" becomes "20161208101459", the form kept in
    // the begin-time files.
    return displayTime.remove(QRegularExpression(QStringLiteral("[- :]"))).toLatin1();
}

}  // namespace

// Each slot is one test; a slot ending in _data supplies the rows that QFETCH reads in the slot of
// the same name.
class CliUssdBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A USSD sent through the command line comes back in the port's box. The
    // next fetch asks again from its time, since the gateway may keep more
    // records of that second, so it is listed again; --reset starts over.
    void theBoxListsWhatWasSent() {
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--ussd-after"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        TempWorkDir dir;
        // The box is filled through the tool itself, and this send must succeed before any fetch
        // can find the record.
        const CliRun send = RunAgainst(sim.Address(), dir,
                                       {QStringLiteral("ussd"), QStringLiteral("send"),
                                        QStringLiteral("--port"), QStringLiteral("1"),
                                        QStringLiteral("*100#")},
                                       sim.Password());
        QCOMPARE(send.exitCode, 0);
        const QStringList port1{QStringLiteral("--port"), QStringLiteral("1")};

        // Three runs in order on the same directory; port 1's begin time is read after the first
        // one so it can be compared with the row's time and with the file after the reset.
        const CliRun first = RunAgainst(sim.Address(), dir, UssdBox(port1), sim.Password());
        const QByteArray beginTime = dir.ReadBytes(BeginTimeFile(1));
        const CliRun second = RunAgainst(sim.Address(), dir, UssdBox(port1), sim.Password());
        const CliRun reset =
            RunAgainst(sim.Address(), dir,
                       QStringList{QStringLiteral("--json")} +
                           UssdBox(port1 + QStringList{QStringLiteral("--reset")}),
                       sim.Password());

        QCOMPARE(first.err, QByteArray());
        QCOMPARE(first.exitCode, 0);
        // Output ends in a newline, so the header, one row and the empty piece after the last
        // newline make three parts.
        const QStringList lines = QString::fromUtf8(first.out).split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("num  record  port  time                 sendbody  state    recvbody"));
        // Row 0 of port 1 with state succeed; capture 1 is the record number, 2 the time and 3 the
        // answer, and all are compared below.
        const QRegularExpression row(QStringLiteral(
            "^0    (\\d)       1     (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  \\*100#     succeed  (.*)$"));
        const QRegularExpressionMatch match = row.match(lines[1]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[1]));
        QCOMPARE(match.captured(3), kBalance);
        QCOMPARE(lines[2], QString());
        // The saved begin time is the record's time in device form: a row time of 2016-12-08
        // 10:14:59 must be stored as 20161208101459.
        QCOMPARE(beginTime, DeviceTime(match.captured(2)));

        QCOMPARE(second.err, QByteArray());
        QCOMPARE(second.exitCode, 0);
        // The second fetch starts at the saved time, so the same record comes back and the output
        // matches the first byte for byte.
        QCOMPARE(second.out, first.out);

        QCOMPARE(reset.err, QByteArray());
        QCOMPARE(reset.exitCode, 0);
        // With --json, num holds the record number, which is the table's record column, and there
        // is no separate row index.
        const QJsonArray expected{QJsonObject{{QStringLiteral("num"), match.captured(1)},
                                              {QStringLiteral("port"), QStringLiteral("1")},
                                              {QStringLiteral("time"), match.captured(2)},
                                              {QStringLiteral("sendbody"), QStringLiteral("*100#")},
                                              {QStringLiteral("state"), QStringLiteral("succeed")},
                                              {QStringLiteral("recvbody"), kBalance}}};
        QCOMPARE(QJsonDocument::fromJson(reset.out).array(), expected);
        // The reset fetches the same record again, so port 1 ends with the same begin time; port 2
        // was never fetched, yet it holds kFromTheBeginning because the reset covered it too.
        QCOMPARE(dir.ReadBytes(BeginTimeFile(1)), beginTime);
        QCOMPARE(dir.ReadBytes(BeginTimeFile(2)), kFromTheBeginning);
        QVERIFY(!dir.Exists(kRunLog));
    }

    // The record's number keeps its name in CSV, and an answer of several
    // lines with a comma stays one field.
    void csvKeepsEveryAnswerWhole() {
        // Replies are given in queue order: first the port states, then the records.
        ScriptedServer server;
        server.QueueBody(kThirtyTwoPorts);
        // The answer holds a comma and a CR LF, which CSV must keep inside one quoted field.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:1;0|8|20161208101459|*1#|1|"
                         "Menu, 1 top up\r\n2 balance|E;\"}");
        TempWorkDir dir;

        const CliRun run = RunAgainst(server.Address(), dir,
                                      UssdBox({QStringLiteral("--port"), QStringLiteral("1"),
                                               QStringLiteral("--format"), QStringLiteral("csv")}));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // In CSV, num is the record number 8, lines end in CR LF, and the answer keeps its raw
        // line break inside quotes.
        QCOMPARE(run.out, QByteArray("num,port,time,sendbody,state,recvbody\r\n"
                                     "8,1,2016-12-08 10:14:59,*1#,succeed,\"Menu, 1 top up\r\n2 balance\"\r\n"));
    }

    // Each row names the port to reset and the highest port whose file the reset sets back: port 5
    // covers files 1 to 16, and port 20 covers all 32.
    void resetStartsOverAsChoosingThePortDoes_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("lastReset");
        QTest::newRow("port 5 resets 1 to 16") << 5 << 16;
        QTest::newRow("port 20 resets all 32") << 20 << 32;
    }
    void resetStartsOverAsChoosingThePortDoes() {
        QFETCH(int, port);
        QFETCH(int, lastReset);
        ScriptedServer server;
        server.QueueBody(kThirtyTwoPorts);
        // The record's first field is the zero-based port, which is 4 for port 5; the answer
        // a|b\r\nc carries a bar and a line break.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:1;" + std::to_string(port - 1) +
                         "|8|20161208101459|*1#|1|a|b\r\nc|E;\"}");
        TempWorkDir dir;
        // Every file starts with a time later than the record's, so a file the reset leaves alone
        // still shows it.
        for (int file = 1; file <= 32; ++file) dir.Write(BeginTimeFile(file), "20170101000000");

        const CliRun run = RunAgainst(
            server.Address(), dir,
            UssdBox({QStringLiteral("--port"), QString::number(port), QStringLiteral("--reset")}));

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The table writes the answer's CR LF as the four characters \r\n and pads the port to
        // four columns.
        QCOMPARE(run.out, QStringLiteral("num  record  port  time                 sendbody  state    recvbody\n"
                                         "0    8       %1  2016-12-08 10:14:59  *1#       succeed  a|b\\r\\nc\n")
                              .arg(QString::number(port).leftJustified(4))
                              .toUtf8());
        // The second request is the records request, and after --reset it asks from
        // kFromTheBeginning whatever the file held before.
        QCOMPARE(server.Requests().at(1).body,
                 "{\"event\":\"rxussd\",\"port\":\"" + std::to_string(port) +
                     "\",\"begintime\":\"00000000000000\"}");
        for (int file = 1; file <= 32; ++file) {
            // For port 5: file 5 gets the record's time, files 1 to 4 and 6 to 16 get
            // kFromTheBeginning, and files 17 to 32 keep 20170101000000.
            const QByteArray expected = file == port         ? QByteArray("20161208101459")
                                        : file <= lastReset ? kFromTheBeginning
                                                            : QByteArray("20170101000000");
            QCOMPARE(dir.ReadBytes(BeginTimeFile(file)), expected);
        }
    }

    // Rows give the port, whether a records request follows the port-state one, the records reply,
    // what stderr starts with before the summary, and the run-log text.
    void failuresExitOne_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("asked");  // whether the records are asked for
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QByteArray>("told");
        QTest::addColumn<QString>("logged");  // empty: no run log
        // Port 3 is refused from the port states alone, so no records reply is queued and nothing
        // is logged.
        QTest::newRow("unusable port") << 3 << false << ScriptedReply{}
                                       << QByteArray("The port is unavailable!\n") << QString();
        // With this reply the post fails on the tool's side, which prints the post error and logs
        // it.
        QTest::newRow("post fails")
            << 4 << true << ScriptedReply{200, {}, {}, true}
            << QByteArray("Post error! Please check the connection with the device!\n")
            << QStringLiteral("post error in RecvUSSD !\r\n");
        // A reply whose result is error adds no message of its own to stderr and is logged as
        // received.
        QTest::newRow("reply refused") << 1 << true << ScriptedReply{200, "{\"result\":\"error\"}", {}, false}
                                       << QByteArray() << QStringLiteral("{\"result\":\"error\"}");
    }
    void failuresExitOne() {
        QFETCH(int, port);
        QFETCH(bool, asked);
        QFETCH(ScriptedReply, reply);
        QFETCH(QByteArray, told);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // The records reply is queued only when a records request is expected, so an extra request
        // shows in the count below.
        if (asked) server.Queue(reply);
        TempWorkDir dir;
        // A known begin time that every failure must leave untouched.
        dir.Write(BeginTimeFile(port), "20161208101501");

        const CliRun run = RunAgainst(server.Address(), dir,
                                      UssdBox({QStringLiteral("--port"), QString::number(port)}));

        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        // Every failure ends in the same summary, after the row's own message if there is one.
        QVERIFY2(run.err.startsWith(told + "ussd box: nothing fetched"), run.err.constData());
        QCOMPARE(server.Requests().size(), size_t(asked ? 2 : 1));
        QCOMPARE(dir.ReadBytes(BeginTimeFile(port)), QByteArray("20161208101501"));
        if (logged.isEmpty()) {
            QVERIFY(!dir.Exists(kRunLog));
        } else {
            // The run log is UTF-16LE, so the expected text is converted before the search.
            QVERIFY(dir.ReadBytes(kRunLog).contains(ToUtf16Le(logged)));
        }
    }

    // Records whose begin time cannot be written are not taken in.
    void aBeginTimeThatCannotBeWrittenExitsOne() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody("{\"result\":\"ok\",\"content\":\"total:1;0|8|20161208101459|*1#|1|a|E;\"}");
        TempWorkDir dir;
        // A directory with the file's name makes writing the begin time fail.
        QVERIFY(dir.Dir().mkdir(BeginTimeFile(1)));

        const CliRun run = RunAgainst(server.Address(), dir, UssdBox({QStringLiteral("--port"), QStringLiteral("1")}));

        QCOMPARE(run.exitCode, 1);
        // Nothing is printed, because the record is dropped together with the failed write.
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.startsWith("Config_Ussd_1.txt could not be written ("), run.err.constData());
    }

    // Each row is a usage error: a port is required, it must be one number from 1 to 32, and
    // unknown options are rejected.
    void badUsageSendsNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no port") << QStringList();
        QTest::newRow("port 0") << QStringList{"--port", "0"};
        QTest::newRow("port 33") << QStringList{"--port", "33"};
        QTest::newRow("two ports") << QStringList{"--port", "1,2"};
        QTest::newRow("port without a value") << QStringList{"--port"};
        QTest::newRow("unknown option") << QStringList{"--port", "1", "--all"};
    }
    void badUsageSendsNothing() {
        QFETCH(QStringList, args);
        ScriptedServer server;
        TempWorkDir dir;

        const CliRun run = RunAgainst(server.Address(), dir, UssdBox(args));

        // Exit code 2 marks a usage error, set apart from the 1 of a failed fetch.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!run.err.isEmpty());
        // Usage is checked before any request, so not even the port states are read.
        QCOMPARE(server.Requests().size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(CliUssdBoxTest)
#include "tst_cli_ussd_box.moc"
