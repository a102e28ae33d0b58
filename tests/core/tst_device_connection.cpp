/*
 * Tests DeviceConnection. Connect checks the stored settings, posts getportinfo to /API/QueryInfo,
 * fills the session's PortStatus and the PortListModel, and starts polling. QueryPortStatus runs
 * one poll and returns 0 on success or -1 on failure. The cases trace how failed posts, refused
 * credentials and non-ok replies change the rows, the connected flag, the failure count and the
 * timer, and what reaches the notifier and the run log. A QAbstractItemModelTester watches the
 * port list model for the whole life of each Console.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "api/utf16le.h"
#include "dead_ends.h"
#include "device/device_connection.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "lists/list_roles.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "test_console.h"

namespace {

// Four ports in states 0, 0, 2 and 14, which the rows show as idle, idle, ringing and Need PIN.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";

// A console on a temporary directory, set to talk to `address`.
struct Console : TestConsole {
    explicit Console(const QString& address) {
        // Only the server IP and password are set, so the user name keeps the ConnectionSettings
        // default.
        ConnectionSettings settings;
        settings.serverIp = address;
        settings.password = QStringLiteral("pw");
        session.Settings().Store(settings);
    }
    void PointAt(const QString& address) {
        // Takes the stored settings and changes only the address, so the credentials carry over to
        // the next request.
        ConnectionSettings settings = session.Settings().Snapshot();
        settings.serverIp = address;
        session.Settings().Store(settings);
    }
    QStringList Rows() const {
        // Each row is built as port and state text from columns 0 and 1, as in "3 ringing".
        QStringList rows;
        PortListModel& model = connection.PortList();
        for (int row = 0; row < model.rowCount(); ++row) {
            rows << model.index(row, 0).data().toString() + u' ' + model.index(row, 1).data().toString();
        }
        return rows;
    }

    // connection is declared before portListTester, so the model exists when the tester is built
    // from it. mutable lets the const Rows() reach the non-const PortList().
    mutable DeviceConnection connection{session};
    QAbstractItemModelTester portListTester{&connection.PortList()};
};

QByteArray LogOf(const QString& text) { return RunLogBytesAtFixedTime({text}); }

}  // namespace

class DeviceConnectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void connectFillsThePortsAndStartsPolling() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        Console console(server.Address());
        QSignalSpy attempts(&console.connection, &DeviceConnection::ConnectAttempted);

        console.connection.Connect();

        QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("Succeed to connect the device!")});
        QCOMPARE(console.Rows(), (QStringList{"1 idle", "2 idle", "3 ringing", "4 Need PIN"}));
        const PortListModel& list = console.connection.PortList();
        // Idle rows carry no tone, while the Need PIN row carries RowTone::Warning.
        QVERIFY(!list.index(0, PortListModel::StateColumn).data(kToneRole).isValid());
        QCOMPARE(list.index(3, PortListModel::StateColumn).data(kToneRole).toInt(), int(RowTone::Warning));
        const PortStatus& ports = console.session.Ports();
        QVERIFY(ports.connected);
        QCOMPARE(int(ports.portCount), 4);
        QCOMPARE(ports.portState[3], std::uint16_t(14));
        // The entry past portCount reads 11 after the connect.
        QCOMPARE(ports.portState[4], std::uint16_t(11));
        QVERIFY(console.connection.Polling());
        QCOMPARE(attempts.count(), 1);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, std::string("{\"event\":\"getportinfo\"}"));
        QCOMPARE(console.RunLog(), QByteArray());
    }

    // A reply missing the count's ":" names no ports, so the list shows none.
    void portInfoWithoutSeparatorsShowsNoPorts_data() {
        // The connect still counts as a success; only the count and the rows come out empty.
        QTest::addColumn<QString>("content");
        QTest::newRow("count without its colon") << "A:4;";
        QTest::newRow("no separators at all") << "4;0,0,2,14;";
    }
    void portInfoWithoutSeparatorsShowsNoPorts() {
        QFETCH(QString, content);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"" + content.toStdString() + "\"}");
        Console console(server.Address());

        console.connection.Connect();

        QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("Succeed to connect the device!")});
        QCOMPARE(console.Rows(), QStringList());
        QCOMPARE(int(console.session.Ports().portCount), 0);
    }

    // Settings are checked in the order server IP, user name, password, and only the first empty
    // one is told.
    void emptySettingsAreRefusedInOrder_data() {
        QTest::addColumn<QString>("serverIp");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << "" << "" << "" << "Please set server IP!";
        QTest::newRow("user and password empty") << "127.0.0.1:9" << "" << "" << "Please set user name!";
        QTest::newRow("password empty, default user")
            << "127.0.0.1:9" << "XwqOgssSngvq" << "" << "Please set password!";
    }
    void emptySettingsAreRefusedInOrder() {
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Console console(serverIp);
        // Store replaces the settings the Console constructor set, so the empty fields are what
        // Connect sees.
        console.session.Settings().Store({serverIp, userName, password});
        QSignalSpy attempts(&console.connection, &DeviceConnection::ConnectAttempted);

        console.connection.Connect();

        QCOMPARE(console.notifier.texts, QStringList{message});
        // A refused Connect emits no attempt signal, starts no timer and leaves the settings as
        // stored.
        QCOMPARE(attempts.count(), 0);
        QVERIFY(!console.connection.Polling());
        QCOMPARE(console.session.Settings().Snapshot().serverIp, serverIp);
    }

    // A refused post tells the failure, logs the Get_DeviceInfo post error and leaves connected
    // false. It counts one poll failure without starting the timer.
    void unreachableGatewayFailsTheConnect() {
        RefusingPort refusing;
        Console console(refusing.Address());
        QSignalSpy attempts(&console.connection, &DeviceConnection::ConnectAttempted);

        console.connection.Connect();

        QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("Failed to connect the device!")});
        QVERIFY(!console.session.Ports().connected);
        QVERIFY(!console.connection.Polling());
        QCOMPARE(attempts.count(), 1);
        QCOMPARE(console.RunLog(), LogOf(QStringLiteral("post error in Get_DeviceInfo!\r\n")));
        QCOMPARE(console.connection.PollFailures(), 1);
    }

    void refusedCredentialsFailTheConnectAndLogTheReply() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // The second reply answers the second Connect with a 401 status.
        server.Queue({401, "401 Unauthorized", {}, false});
        Console console(server.Address());
        console.connection.Connect();

        console.connection.Connect();

        QCOMPARE(console.notifier.texts, (QStringList{"Succeed to connect the device!",
                                                      "Failed to connect the device!"}));
        QVERIFY(!console.session.Ports().connected);
        // The rows reset to "---" and the reply's status line is logged.
        QCOMPARE(console.Rows(), (QStringList{"1 ---", "2 ---", "3 ---", "4 ---"}));
        QCOMPARE(console.RunLog(), LogOf(QStringLiteral("401 Unauthorized")));
        // The timer of the earlier connect keeps running.
        QVERIFY(console.connection.Polling());
    }

    // After a good connect the address moves to a refusing port, so every later poll fails.
    void fifthFailedPollStopsPollingWithOneMessage() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody(kFourPorts);
        Console console(server.Address());
        console.connection.Connect();
        RefusingPort refusing;
        console.PointAt(refusing.Address());

        // Failures one to four keep the timer running.
        for (int poll = 1; poll <= 4; ++poll) {
            QCOMPARE(console.connection.QueryPortStatus(), -1);
            QVERIFY(console.connection.Polling());
        }
        QCOMPARE(console.Rows(), (QStringList{"1 ---", "2 ---", "3 ---", "4 ---"}));
        QVERIFY(console.session.Ports().connected);  // a failed post leaves it as it was
        // The fifth failure stops polling and tells "Lost connection" once. A sixth poll fails
        // again, raising the count to 6, with no second message.
        QCOMPARE(console.connection.QueryPortStatus(), -1);
        QVERIFY(!console.connection.Polling());
        QCOMPARE(console.connection.QueryPortStatus(), -1);
        QCOMPARE(console.connection.PollFailures(), 6);
        QCOMPARE(console.notifier.texts, (QStringList{"Succeed to connect the device!",
                                                      "Lost connection with the device!"}));

        // A fresh Connect starts polling again and resets the count to 0, which is why two port
        // replies were queued.
        console.PointAt(server.Address());
        console.connection.Connect();
        QVERIFY(console.connection.Polling());
        QCOMPARE(console.connection.PollFailures(), 0);
    }

    // A non-ok reply clears connected, resets the rows and logs the reply, but the timer keeps
    // running. The next good poll sets connected again without a new message.
    void failedReplyCheckDisconnectsUntilAGoodPoll() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody("{\"result\":\"error\",\"content\":\"busy\"}");
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:3,0,0,0;\"}");
        Console console(server.Address());
        console.connection.Connect();

        QCOMPARE(console.connection.QueryPortStatus(), -1);
        QVERIFY(!console.session.Ports().connected);
        QCOMPARE(console.Rows(), (QStringList{"1 ---", "2 ---", "3 ---", "4 ---"}));
        QVERIFY(console.connection.Polling());
        QCOMPARE(console.RunLog(), LogOf(QStringLiteral("{\"result\":\"error\",\"content\":\"busy\"}")));

        QCOMPARE(console.connection.QueryPortStatus(), 0);
        QVERIFY(console.session.Ports().connected);
        QCOMPARE(console.Rows(), (QStringList{"1 talking", "2 idle", "3 idle", "4 idle"}));
        QCOMPARE(console.notifier.texts, QStringList{QStringLiteral("Succeed to connect the device!")});
    }

    void countOfEightFillsEightRows() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // The keys before the colons are not checked: "A" and "B" act as the count and the states.
        // Rows 1 to 4 show "---" here, and rows 5 to 8 show idle, pickup, waiting answer and
        // internal state.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"A:8;B:8,12,13,16,0,1,9,10;\"}");
        Console console(server.Address());
        console.connection.Connect();
        QCOMPARE(console.connection.QueryPortStatus(), 0);
        QCOMPARE(console.Rows(), (QStringList{"1 ---", "2 ---", "3 ---", "4 ---", "5 idle", "6 pickup",
                                              "7 waiting answer", "8 internal state"}));
    }

    void moreThanThirtyTwoPortsShowThirtyTwoRows() {
        ScriptedServer server;
        // 39 copies of "2," plus a final "2" make 40 states.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"A:40;B:" +
                         QByteArray("2,").repeated(39).toStdString() + "2;\"}");
        Console console(server.Address());
        // This poll runs without a prior Connect.
        QCOMPARE(console.connection.QueryPortStatus(), 0);
        QCOMPARE(int(console.session.Ports().portCount), 40);
        // portCount keeps 40, but the model stops at 32 rows, the last showing ringing.
        QCOMPARE(console.Rows().size(), 32);
        QCOMPARE(console.Rows().last(), QStringLiteral("32 ringing"));
    }
};

QTEST_GUILESS_MAIN(DeviceConnectionTest)
#include "tst_device_connection.moc"
