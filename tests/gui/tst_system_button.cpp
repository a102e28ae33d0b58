/*
 * Tests the console window's "system" button. The press opens the "system set" dialog, which a
 * queued answer fills in. Only a confirmed dialog with server IP, user name and password all set
 * makes the window query the scripted server, fill the port list and start polling. Each test
 * builds its own ScriptedServer and ConsoleWindow and queues the replies before acting, so each
 * request takes the next queued body in order. The last test follows the USSD port selector
 * through several connects, one of them refused.
 */
#include <QComboBox>
#include <QtTest>

#include "console_window.h"
#include "find_controls.h"
#include "scripted_server.h"

namespace {

// Four ports in the states 0, 0, 2 and 14, which the connect test expects as idle, idle, ringing
// and Need PIN.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
const std::string kEightPorts =
    "{\"result\":\"ok\",\"content\":\"portnum:8;portstate:0,0,0,0,0,0,0,0;\"}";
const std::string kSixPorts =
    "{\"result\":\"ok\",\"content\":\"portnum:6;portstate:0,0,0,0,0,0;\"}";
// A refused reply, which the window reports as a failed connect.
const std::string kRefused = "{\"result\":\"error\",\"content\":\"bad credentials\"}";

// Texts of every item in index order; an empty combo gives an empty list, which is how the
// selector's "nothing offered" state is checked.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

}  // namespace

// The "system" button: the settings dialog, then the connect it confirms.
class SystemButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // The dialog's fields are checked in the order server IP, user name, password, and only the
    // first empty one is named: "no address" fills the other two and still gets the IP message.
    void emptySettingsAreNamedInOrder_data() {
        QTest::addColumn<QString>("serverIp");  // "SERVER" stands for the scripted server
        QTest::addColumn<QString>("userName");  // null: left as the dialog opened
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("everything empty") << ""
                                          << ""
                                          << ""
                                          << "Please set server IP!";
        QTest::newRow("no address") << ""
                                    << "op"
                                    << "pw"
                                    << "Please set server IP!";
        QTest::newRow("no user name") << "SERVER"
                                      << ""
                                      << "pw"
                                      << "Please set user name!";
        QTest::newRow("default user, no password") << "SERVER" << QString() << ""
                                                   << "Please set password!";
    }
    void emptySettingsAreNamedInOrder() {
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, message);
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // The server's address is only known once it is running, so the data rows carry a marker
        // that is swapped for it here.
        if (serverIp == u"SERVER") serverIp = server.Address();
        ConsoleWindow console;
        // The queued answer acts in the dialog that the press opens, typing these three values
        // before it closes the dialog.
        console.dialogs.Queue(AnswerSystemSet(serverIp, userName, password));

        console.Press(QStringLiteral("system"));

        QCOMPARE(console.dialogs.Captions(), QStringList{"system set"});
        QCOMPARE(console.notifier.texts, QStringList{message});
        // An empty field stops the connect before any HTTP exchange: the server sees no request
        // and polling never starts.
        QCOMPARE(server.Requests().size(), size_t(0));
        QVERIFY(!console.window.Connection().Polling());
        // What was typed stays set for the next try.
        const ConnectionSettings settings = console.session.Settings().Snapshot();
        QCOMPARE(settings.serverIp, serverIp);
        // A null row value means the user name edit was never touched, so the stored name is the
        // one the settings hold by default.
        QCOMPARE(settings.userName, userName.isNull() ? QStringLiteral("XwqOgssSngvq") : userName);
        QCOMPARE(settings.password, password);
    }

    void cancelNeitherStoresNorConnects() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console;
        console.dialogs.Queue(AnswerSystemSet(server.Address(), QStringLiteral("op"),
                                              QStringLiteral("pw"), QStringLiteral("Cancel")));

        console.Press(QStringLiteral("system"));

        QCOMPARE(console.dialogs.Captions(), QStringList{"system set"});
        QCOMPARE(console.notifier.texts, QStringList());
        QCOMPARE(server.Requests().size(), size_t(0));
        // Although "op" and "pw" were typed, Cancel stores neither: the password stays empty and
        // the user name stays at its default.
        QCOMPARE(console.session.Settings().Snapshot().password, QString());
        QCOMPARE(console.session.Settings().Snapshot().userName, QStringLiteral("XwqOgssSngvq"));
    }

    void connectFillsThePortListAndStartsPolling() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console;

        console.ConnectTo(server);

        QCOMPARE(console.notifier.texts, QStringList{"Succeed to connect the device!"});
        // The port states 0, 0, 2 and 14 from kFourPorts become one row per port, numbered from 1.
        QCOMPARE(console.PortRows(), QStringList({"1 idle", "2 idle", "3 ringing", "4 Need PIN"}));
        QVERIFY(console.session.Ports().connected);
        QVERIFY(console.window.Connection().Polling());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, std::string("{\"event\":\"getportinfo\"}"));
        // Basic authentication is base64 of "user:password". Here that is the default user name
        // with the password "pw".
        QCOMPARE(QByteArray::fromStdString(requests[0].Header("Authorization")),
                 "Basic " + QByteArray("XwqOgssSngvq:pw").toBase64());
    }

    // Four bodies for four connects, taken in order: 4 ports, a refusal, 8 ports, 6 ports.
    void ussdPortSelectorFollowsEveryConnectAttempt() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody(kRefused);
        server.QueueBody(kEightPorts);
        server.QueueBody(kSixPorts);
        ConsoleWindow console;
        // The selector is found by its label and starts empty before any connect.
        auto* port = ControlLabelled<QComboBox>(console.window, QStringLiteral("port :"));
        QVERIFY(port);
        QCOMPARE(Items(*port), QStringList());

        console.ConnectTo(server);
        QCOMPARE(Items(*port), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(port->currentText(), QStringLiteral("1"));

        // A failed attempt runs the page's set-up again too: the selector is back on port 1.
        port->setCurrentIndex(2);
        console.ConnectTo(server);
        // The refused reply is reported, yet the selector is rebuilt from the earlier 4-port state
        // and reset to its first item.
        QCOMPARE(console.notifier.texts.last(), QStringLiteral("Failed to connect the device!"));
        QCOMPARE(Items(*port), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(port->currentText(), QStringLiteral("1"));

        console.ConnectTo(server);
        QCOMPARE(console.notifier.texts.last(), QStringLiteral("Succeed to connect the device!"));
        QCOMPARE(Items(*port), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));

        // No gateway has six ports: the page offers none of them.
        console.ConnectTo(server);
        // The port list still shows all six ports, even though the selector offers none of them.
        QCOMPARE(console.PortRows().size(), 6);
        QCOMPARE(Items(*port), QStringList());
        // Exactly one request per attempt, the refused one included.
        QCOMPARE(server.Requests().size(), size_t(4));
    }
};

QTEST_MAIN(SystemButtonTest)
#include "tst_system_button.moc"
