/*
 * Tests that the gateway address and user name saved by RememberGateway fill in for a missing
 * --server or --user when the command-line program runs `status`, while any given option wins.
 * Each row queues one port-info reply on a ScriptedServer, runs the program once, and reads the
 * user from the single recorded request's Basic Authorization header. A second test checks the
 * --version output.
 */
#include <QtTest>

#include "cli_runner.h"
#include "device/remembered_settings.h"
#include "scripted_server.h"
#include "temp_config_home.h"
#include "temp_work_dir.h"

namespace {
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";

// The user name of a Basic Authorization header.
QString BasicUser(const RecordedRequest& request) {
    // Drops the six bytes of "Basic ", base64-decodes the rest and keeps what comes before the
    // first ':'. A header in any other form yields a marker text, so the compare fails with a
    // readable value.
    const QByteArray value = QByteArray::fromStdString(request.Header("Authorization"));
    if (!value.startsWith("Basic ")) return QStringLiteral("(no Basic authorization)");
    const QByteArray pair = QByteArray::fromBase64(value.mid(6));
    return QString::fromUtf8(pair.left(pair.indexOf(':')));
}
}  // namespace

// The address and user name the window remembered stand in for missing
// --server and --user; given ones always win.
class CliRememberedGatewayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rememberedGatewayFillsWhatIsNotGiven_data() {
        QTest::addColumn<bool>("rememberLiveServer");  // otherwise a closed loopback port
        QTest::addColumn<QStringList>("options");      // "LIVE" stands for the live server's address
        QTest::addColumn<QString>("user");             // the user the request goes out as
        QTest::newRow("nothing given") << true << QStringList() << "kept-user";
        QTest::newRow("--server given") << false << QStringList({"--server", "LIVE"}) << "kept-user";
        QTest::newRow("--server and --user given")
            << false << QStringList({"--server=LIVE", "--user", "given-user"}) << "given-user";
        QTest::newRow("--user given") << true << QStringList({"--user", "given-user"}) << "given-user";
    }
    void rememberedGatewayFillsWhatIsNotGiven() {
        QFETCH(bool, rememberLiveServer);
        QFETCH(QStringList, options);
        QFETCH(QString, user);
        TempConfigHome config;
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConnectionSettings remembered;
        // Rows that give --server remember the unreachable address; the other rows remember the
        // live one, so the run reaches the server only through the saved setting.
        remembered.serverIp = rememberLiveServer ? server.Address() : QStringLiteral("127.0.0.1:1");
        remembered.userName = QStringLiteral("kept-user");
        RememberGateway(remembered);
        // "LIVE" is only known once the server is listening, so it is swapped in here in both the
        // split form and the "--server=LIVE" form.
        options.replaceInStrings(QStringLiteral("LIVE"), server.Address());
        TempWorkDir dir;

        const CliRun run = RunCli(options + QStringList{QStringLiteral("status")},
                                  {QStringLiteral("pw"), {}, dir.Dir().path()});

        QVERIFY2(run.exitCode == 0, run.err.constData());
        const std::vector<RecordedRequest> requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(BasicUser(requests[0]), user);
    }

    void versionNamesTheProgramAndItsVersion() {
        const CliRun run = RunCli({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("vuvozaz-cli " VUVOZAZ_VERSION "\n"));
    }
};

QTEST_GUILESS_MAIN(CliRememberedGatewayTest)
#include "tst_cli_remembered_gateway.moc"
