/*
 * Runs the real delete-ussd command end to end against a ScriptedServer or a simulator process.
 * Cli bundles the gateway address, the password and a temp dir of its own, so all runs made
 * through one Cli share a run log. As with delete-sms, a getportinfo exchange comes first, and the
 * port states decide whether deleteussd is posted to /API/TaskHandle with "num" always "-1".
 * Failure rows check the exit code, the output streams, and whether the UTF-16LE run log exists
 * and what it holds.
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
// Ports 1 and 2 idle, 3 ringing, 4 Need PIN.
const std::string kFourPortsReply =
    "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
// Any reply with result ok that is not the exact no-USSD reply is reported as a success.
const std::string kDeletedReply = "{\"result\":\"ok\",\"content\":\"result:deleted:2\"}";
// This exact body is what the CLI turns into the "No USSD Function" message.
const std::string kNoUssdReply =
    "{\"result\":\"ok\",\"content\":\"result:error:\"CDMA not supported ussd\"}";
const std::string kGetPortInfo = "{\"event\":\"getportinfo\"}";

QByteArray Line(const char16_t* text) {
    return QString::fromUtf16(text).toUtf8() + '\n';
}

// Only the port varies: --all-ports sends "-1", a port list is sent sorted, and an empty list
// sends an empty string.
std::string Body(const char* port) {
    return std::string("{\"event\":\"deleteussd\",\"port\":\"") + port + "\",\"num\":\"-1\"}";
}

QStringList Ports(const QString& list) {
    return {QStringLiteral("--ports"), list};
}

// vuvozaz-cli against the gateway at `address`, working in `dir`.
struct Cli {
    // The address and password are moved in; "pw" is enough for the scripted server, and the
    // simulator tests pass its own password.
    explicit Cli(QString gateway, QString gatewayPassword = QStringLiteral("pw"))
        : address(std::move(gateway)), password(std::move(gatewayPassword)) {}

    // Global options come first, then the command; the temp dir is passed both as --dir and in the
    // CliInput.
    CliRun Run(const QStringList& args) const {
        return RunCli(QStringList{QStringLiteral("--server"), address, QStringLiteral("--dir"),
                                  dir.Dir().path()} +
                          args,
                      {password, {}, dir.Dir().path()});
    }
    CliRun DeleteUssd(const QStringList& args) const {
        return Run(QStringList{QStringLiteral("delete-ussd")} + args);
    }
    // The reply of the simulator to `event` posted to `path`, as `raw` prints it.
    QByteArray Raw(const QString& path, const QString& event) const {
        // Only stdout is kept, so a failed raw call shows up as an empty or unexpected reply in
        // the checks that follow.
        return Run({QStringLiteral("raw"), QStringLiteral("--url"),
                    QStringLiteral("http://%1%2").arg(address, path), event})
            .out;
    }

    QString address;
    QString password;
    // Each Cli owns its temp dir, so a fresh Cli in every test keeps run logs apart.
    TempWorkDir dir;
};

}  // namespace

class CliDeleteUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty --ports value is accepted as a value and gives an empty port, unlike "3,,4", which
    // is a usage error.
    void sendsTheDialogsRequest_data() {
        QTest::addColumn<QStringList>("args");  // after "delete-ussd"
        QTest::addColumn<std::string>("body");
        QTest::newRow("ports in any order") << Ports(QStringLiteral("3,1,2")) << Body("1,2,3");
        QTest::newRow("all ports") << QStringList{QStringLiteral("--all-ports")} << Body("-1");
        QTest::newRow("an empty list: an empty port list") << Ports(QString()) << Body("");
    }
    void sendsTheDialogsRequest() {
        QFETCH(QStringList, args);
        QFETCH(std::string, body);
        ScriptedServer server;
        server.QueueBody(kFourPortsReply);
        server.QueueBody(kDeletedReply);
        const Cli cli{server.Address()};

        const CliRun run = cli.DeleteUssd(args);

        QCOMPARE(run.exitCode, 0);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].body, kGetPortInfo);
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[1].body, body);
    }

    // Exit code 0 covers both gateway answers that complete the exchange; an empty logged column
    // means the run must leave no run log.
    void saysWhatCameOfIt_data() {
        QTest::addColumn<std::string>("portInfoReply");
        QTest::addColumn<std::string>("deleteReply");  // empty: the connection closes unanswered
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("logged");  // empty: no run log
        const std::string refused = "{\"result\":\"error\",\"content\":\"result:deleted:0\"}";
        QTest::newRow("deleted") << kFourPortsReply << kDeletedReply << 0
                                 << Line(kDeleteUssdSucceedMessage) << QByteArray() << QString();
        QTest::newRow("a gateway without USSD") << kFourPortsReply << kNoUssdReply << 0
                                                << Line(kNoUssdFunctionMessage) << QByteArray() << QString();
        // Dropping the last character and appending "}}" leaves the no-USSD reply with one extra
        // closing brace. Success is expected, so the no-USSD case needs an exact match.
        QTest::newRow("the refusal and one more character")
            << kFourPortsReply << kNoUssdReply.substr(0, kNoUssdReply.size() - 1) + "}}" << 0
            << Line(kDeleteUssdSucceedMessage) << QByteArray() << QString();
        QTest::newRow("getportinfo refused")
            << refused << std::string() << 1 << QByteArray() << Line(kConnectFailedMessage)
            << QString::fromStdString(refused);
        QTest::newRow("deleteussd unanswered")
            << kFourPortsReply << std::string() << 1 << QByteArray() << Line(kPostErrorMessage)
            << QString::fromUtf16(kDeleteUssdPostErrorLog);
        QTest::newRow("deleteussd refused") << kFourPortsReply << refused << 1 << QByteArray()
                                            << Line(kDecodeErrorMessage) << QString::fromStdString(refused);
    }
    void saysWhatCameOfIt() {
        QFETCH(std::string, portInfoReply);
        QFETCH(std::string, deleteReply);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(portInfoReply);
        // Close without answering only when the row gives no delete reply.
        server.Queue({200, deleteReply, {}, deleteReply.empty()});
        const Cli cli{server.Address()};

        const CliRun run = cli.DeleteUssd(Ports(QStringLiteral("1")));

        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // Runs that end with exit code 0 must not create the run log at all.
        if (logged.isEmpty()) {
            QVERIFY(!cli.dir.Exists(kRunLog));
        } else {
            // The run log is UTF-16LE, so the expected text is encoded the same way before
            // searching the raw bytes.
            QVERIFY(cli.dir.ReadBytes(kRunLog).contains(ToUtf16Le(logged)));
        }
    }

    // As in delete-sms, these rows pass parsing and are refused only after getportinfo has
    // reported the port states.
    void refusalsSendNothing_data() {
        QTest::addColumn<std::string>("portStates");
        QTest::addColumn<QStringList>("args");  // after "delete-ussd"
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("all ports with no usable port")
            << std::string("11,14,15,11") << QStringList{QStringLiteral("--all-ports")}
            << Line(kNoUsablePortMessage);
        QTest::newRow("a port the dialog shows disabled")
            << std::string("0,0,2,14") << Ports(QStringLiteral("1,4")) << QByteArray("Port 4 cannot be used!\n");
        QTest::newRow("a port beyond the gateway's four")
            << std::string("0,0,2,14") << Ports(QStringLiteral("17,1,3")) << QByteArray("Port 17 cannot be used!\n");
    }
    void refusalsSendNothing() {
        QFETCH(std::string, portStates);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:" + portStates + ";\"}");
        const Cli cli{server.Address()};

        const CliRun run = cli.DeleteUssd(args);

        VerifyRefusedAfterPortStates(run, err, server.Requests());
    }

    // Unlike delete-sms, exactly one of --ports and --all-ports is required, so both the empty
    // list of arguments and the pair of options fail.
    void badUsageExitsTwoWithoutAnExchange_data() {
        QTest::addColumn<QStringList>("args");  // after "delete-ussd"
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("neither ports nor all ports")
            << QStringList{} << QByteArray("one of --ports LIST and --all-ports");
        QTest::newRow("ports and all ports")
            << Ports(QStringLiteral("1")) + QStringList{QStringLiteral("--all-ports")}
            << QByteArray("one of --ports LIST and --all-ports");
        QTest::newRow("ports twice") << Ports(QStringLiteral("1")) + Ports(QStringLiteral("2"))
                                     << QByteArray("--ports given twice");
        QTest::newRow("port 33") << Ports(QStringLiteral("3,33")) << QByteArray("3,33");
        QTest::newRow("an empty item") << Ports(QStringLiteral("3,,4")) << QByteArray("3,,4");
        QTest::newRow("a value missing at the end")
            << QStringList{QStringLiteral("--ports")} << QByteArray("--ports needs a value");
        // An unknown option is reported as "unexpected" followed by the whole argument, including
        // its "=3".
        QTest::newRow("an unknown option")
            << QStringList{QStringLiteral("--all-ports"), QStringLiteral("--num=3")}
            << QByteArray("unexpected --num=3");
    }
    void badUsageExitsTwoWithoutAnExchange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        ScriptedServer server;
        const Cli cli{server.Address()};

        const CliRun run = cli.DeleteUssd(args);

        VerifyBadUsage(run, err, server.Requests().size(), cli.dir.Dir());
    }

    // The simulator is started with --ussd-after 0. Three txussd posts store one record on port 1
    // and two on port 3, so deleting port 3 should leave only port 1's record until --all-ports
    // clears it.
    void deletesTheRecordsOfThePortsOnTheSimulator() {
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("4"),
                                  QStringLiteral("--ussd-after"), QStringLiteral("0")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const Cli cli{sim.Address(), sim.Password()};
        const QString taskHandle = QStringLiteral("/API/TaskHandle");
        const QString queryInfo = QStringLiteral("/API/QueryInfo");
        for (const char* port : {"1", "3", "3"}) {
            const QByteArray sent = cli.Raw(
                taskHandle,
                QStringLiteral("{\"event\":\"txussd\",\"port\":\"%1\",\"ussd\":\"*100#\"}").arg(port));
            // Each send must be accepted; otherwise the record counts below would not be set up.
            QVERIFY2(sent.contains("result:1"), sent.constData());
        }
        auto records = [&](int port) {
            return cli.Raw(queryInfo,
                           QStringLiteral("{\"event\":\"rxussd\",\"port\":\"%1\",\"begintime\":\"\"}")
                               .arg(port));
        };
        // Confirms the two port-3 records exist before the delete, so total:0 afterwards shows
        // they were removed.
        QVERIFY2(records(3).contains("total:2;"), records(3).constData());

        // The snapshots are taken between the two deletes so that the effect of each delete can be
        // told apart.
        const CliRun port3 = cli.DeleteUssd(Ports(QStringLiteral("3")));
        const QByteArray port1After = records(1);
        const QByteArray port3After = records(3);
        const CliRun all = cli.DeleteUssd({QStringLiteral("--all-ports")});

        QCOMPARE(port3.err, QByteArray());
        QCOMPARE(port3.out, QByteArray("Delete USSD Succeed!\n"));
        QCOMPARE(port3.exitCode, 0);
        QVERIFY2(port1After.contains("total:1;"), port1After.constData());
        QVERIFY2(port3After.contains("total:0;"), port3After.constData());
        QCOMPARE(all.out, QByteArray("Delete USSD Succeed!\n"));
        QVERIFY2(records(1).contains("total:0;"), records(1).constData());
    }

    // With --no-ussd, the simulator answers in a way the CLI reports as no USSD function, and that
    // outcome still exits with 0 and writes to stdout.
    void aSimulatorWithoutUssdHasNoUssdFunction() {
        SimProcess sim(kSimPath, {QStringLiteral("--ports"), QStringLiteral("8"),
                                  QStringLiteral("--no-ussd")});
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        const Cli cli{sim.Address(), sim.Password()};

        const CliRun run = cli.DeleteUssd({QStringLiteral("--all-ports")});

        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("No USSD Function\n"));
        QCOMPARE(run.exitCode, 0);
    }

    // The usage line shows that the two port options are mutually exclusive and one is required.
    // It must lead the sub-command help and sit on its own indented line in the top-level help.
    void helpDescribesDeleteUssd() {
        const CliRun help = RunCli({QStringLiteral("delete-ussd"), QStringLiteral("--help")});
        const CliRun top = RunCli({QStringLiteral("--help")});

        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("  delete-ussd (--ports LIST | --all-ports)"));
        QCOMPARE(top.exitCode, 0);
        QVERIFY(top.out.contains("\n  delete-ussd (--ports LIST | --all-ports)"));
    }
};

QTEST_GUILESS_MAIN(CliDeleteUssdTest)
#include "tst_cli_delete_ussd.moc"
