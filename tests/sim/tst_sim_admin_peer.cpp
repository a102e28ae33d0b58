/*
 * Tests that the simulator's /sim admin endpoints answer only loopback peers, whatever address the
 * simulator listens on, while its /API endpoints keep serving other peers. loopbackPeers checks
 * IsLoopbackPeer on textual addresses. The other two tests start a real simulator with StartedSim
 * and call it through SimClient. A peer that is not loopback is made by putting kStranger on lo
 * and binding the client's socket to it. AddStranger allows this only as root, in a namespace
 * whose one link is lo, and the test is skipped otherwise.
 */
#include <unistd.h>

#include <QJsonArray>
#include <QScopeGuard>
#include <QtTest>
#include <optional>

#include "peer_address.h"
#include "sim_client.h"
#include "sim_launch.h"

namespace {

// The simulator binary's path, supplied as a compile-time definition.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
const QString kPassword = QStringLiteral("s1m-Pa55");
// Not a loopback address; the test puts it on lo of its own network namespace
// so that a peer which is not loopback can be had without another host.
const QString kStranger = QStringLiteral("10.77.0.1");

QStringList ListenOn(const QString& host) {
    // Port 0 lets the simulator choose a free port, which StartedSim reads from its first line.
    // The password given here is the one each SimClient below sends.
    return {QStringLiteral("--listen"), host + QStringLiteral(":0"), QStringLiteral("--quiet"),
            QStringLiteral("--password"), kPassword};
}

// Runs `ip args`; its standard output, or nothing when it failed.
std::optional<QByteArray> Ip(const QStringList& args) {
    QProcess ip;
    ip.start(QStringLiteral("ip"), args);
    // A timeout, a crash or a non-zero exit all count as failure.
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit ||
        ip.exitCode() != 0) {
        return std::nullopt;
    }
    return ip.readAllStandardOutput();
}

// Puts kStranger on lo; why it could not, or empty. Only where lo is the one
// link (the private namespace scripts/test runs the tests in as root), so
// that the host's own loopback is never touched.
QString AddStranger() {
    if (::geteuid() != 0) return QStringLiteral("adding an address to lo needs root");
    const std::optional<QByteArray> links = Ip({QStringLiteral("-o"), QStringLiteral("link")});
    // `ip -o link` prints one line per link, so after trimming no newline may remain, and that one
    // line must be lo's with index 1.
    if (!links || links->trimmed().count('\n') != 0 || !links->startsWith("1: lo:")) {
        return QStringLiteral("not in a private network namespace whose only link is lo");
    }
    // replace succeeds whether or not the address is already on lo.
    if (!Ip({QStringLiteral("addr"), QStringLiteral("replace"), kStranger + QStringLiteral("/32"),
             QStringLiteral("dev"), QStringLiteral("lo")})) {
        return QStringLiteral("cannot add %1 to lo").arg(kStranger);
    }
    return {};
}

}  // namespace

class SimAdminPeerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loopbackPeers_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("the rest of 127/8") << QStringLiteral("127.45.6.7") << true;
        QTest::newRow("::1") << QStringLiteral("::1") << true;
        QTest::newRow("127 mapped into IPv6") << QStringLiteral("::ffff:127.0.0.1") << true;
        QTest::newRow("127/8 mapped into IPv6") << QStringLiteral("::ffff:127.9.8.7") << true;
        QTest::newRow("private IPv4") << QStringLiteral("10.77.0.1") << false;
        QTest::newRow("next to 127/8") << QStringLiteral("128.0.0.1") << false;
        QTest::newRow("private IPv4 mapped") << QStringLiteral("::ffff:10.77.0.1") << false;
        // Only the ::ffff: mapped form counts as loopback. The IPv4-compatible form, scoped
        // addresses, wildcard addresses and host names do not.
        QTest::newRow("IPv4-compatible 127") << QStringLiteral("::127.0.0.1") << false;
        QTest::newRow("link-local with scope") << QStringLiteral("fe80::1%lo") << false;
        QTest::newRow("any IPv4") << QStringLiteral("0.0.0.0") << false;
        QTest::newRow("any IPv6") << QStringLiteral("::") << false;
        QTest::newRow("a name is no address") << QStringLiteral("localhost") << false;
        QTest::newRow("a name starting 127.") << QStringLiteral("127.0.0.1.example") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void loopbackPeers() {
        QFETCH(QString, address);
        QFETCH(bool, loopback);
        QCOMPARE(IsLoopbackPeer(address.toStdString()), loopback);
    }

    void adminServesLoopbackWhateverTheListenAddress_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("client");
        QTest::newRow("any IPv4, from 127.0.0.1")
            << QStringLiteral("0.0.0.0") << QStringLiteral("127.0.0.1");
        QTest::newRow("any IPv6, from 127.0.0.1 mapped")
            << QStringLiteral("::") << QStringLiteral("127.0.0.1");
        QTest::newRow("any IPv6, from ::1") << QStringLiteral("::") << QStringLiteral("::1");
    }
    void adminServesLoopbackWhateverTheListenAddress() {
        QFETCH(QString, listen);
        QFETCH(QString, client);
        const StartedSim sim(kSimPath, ListenOn(listen));
        // Only the IPv6 rows may be skipped, when no IPv6 listener could start. A failing IPv4
        // listener fails the test.
        if (listen.contains(QLatin1Char(':')) && sim.Port() == 0) {
            QSKIP(qPrintable(QStringLiteral("no IPv6 listener here: ") + sim.Problem()));
        }
        QVERIFY2(sim.Problem().isEmpty(), qPrintable(sim.Problem()));
        // The client connects to `client` from that same address, so the peer the simulator sees
        // is loopback.
        const SimClient local(client.toStdString(), sim.Port(), kPassword);

        QCOMPARE(local
                     .Admin("/sim/inbound", {{QStringLiteral("port"), 2},
                                             {QStringLiteral("sender"), QStringLiteral("+4911")},
                                             {QStringLiteral("body"), QStringLiteral("hi")}})
                     .status,
                 200);

        QCOMPARE(local.State().value(QStringLiteral("received")).toArray().size(), 1);
        // A loopback peer still needs the credential: without it the admin state is refused with
        // 401.
        QCOMPARE(local.Get("/sim/state", QByteArray()).status, 401);
    }

    void adminRefusesOtherPeers_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("credential");
        const QByteArray post("POST");
        QTest::newRow("state") << QByteArray("GET") << QByteArray("/sim/state") << QByteArray()
                               << true;
        QTest::newRow("state without a credential")
            << QByteArray("GET") << QByteArray("/sim/state") << QByteArray() << false;
        QTest::newRow("inbound") << post << QByteArray("/sim/inbound")
                                 << QByteArray("{\"port\":1,\"sender\":\"+1\",\"body\":\"b\"}")
                                 << true;
        QTest::newRow("ports") << post << QByteArray("/sim/ports")
                               << QByteArray("{\"count\":4,\"states\":[1]}") << true;
        QTest::newRow("fault") << post << QByteArray("/sim/fault")
                               << QByteArray("{\"mode\":\"status500\",\"count\":2}") << true;
    }
    void adminRefusesOtherPeers() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, credential);
        // The scope guard removes the address when the function returns, including after a failed
        // check.
        if (const QString why = AddStranger(); !why.isEmpty()) QSKIP(qPrintable(why));
        const auto removeStranger = qScopeGuard([] {
            Ip({QStringLiteral("addr"), QStringLiteral("del"), kStranger + QStringLiteral("/32"),
                QStringLiteral("dev"), QStringLiteral("lo")});
        });
        const StartedSim sim(kSimPath, ListenOn(QStringLiteral("0.0.0.0")));
        QVERIFY2(sim.Problem().isEmpty(), qPrintable(sim.Problem()));
        const SimClient stranger("127.0.0.1", sim.Port(), kPassword, kStranger.toStdString());
        const QByteArray authorization = credential ? stranger.BasicAuthorization() : QByteArray();

        const SimReply reply = method == "GET"
                                   ? stranger.Get(path.toStdString(), authorization)
                                   : stranger.Post(path.toStdString(), body, authorization);

        QVERIFY(reply.answered);
        // Every admin path gives 403 to this peer, with or without a credential, as the data rows
        // show.
        QCOMPARE(reply.status, 403);
        QVERIFY(!reply.body.contains("ok"));
        // The API still serves the stranger: no fault was armed, no port changed.
        QCOMPARE(stranger.QueryInfo(Event(QStringLiteral("getportinfo"))).body,
                 OkBody("portnum:8;portstate:0,0,0,0,0,0,0,0;"));
        // Read from plain loopback: nothing received, and the port count still at its starting
        // eight.
        const QJsonObject state = SimClient("127.0.0.1", sim.Port(), kPassword).State();
        QCOMPARE(state.value(QStringLiteral("received")).toArray(), QJsonArray());
        QCOMPARE(state.value(QStringLiteral("portCount")).toInt(), 8);
    }
};

QTEST_GUILESS_MAIN(SimAdminPeerTest)
#include "tst_sim_admin_peer.moc"
