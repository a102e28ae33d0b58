/*
 * Drives the "USSD Box" page of a console window against a scripted gateway, pressing its buttons,
 * choosing ports and clicking rows as an operator would. Replies are queued on the ScriptedServer
 * before the action that triggers the request. Each test checks the requests sent, the rows
 * listed, the text shown, the notices raised and the per-port begin-time files in the console's
 * work directory. TwoRowsReceived sets up the common starting point: an 8-port connection with
 * port 2's two records listed. The last test runs RecvUssd on its own with a Session to check what
 * it writes when it is destroyed.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "console_window.h"
#include "find_controls.h"
#include "fixed_clock.h"
#include "message_list_operator.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "ussd/recv_ussd.h"

namespace {

const QString kConnectFirst = QStringLiteral("Please set \"system\" to connect the device first!");
const QString kConnected = QStringLiteral("Succeed to connect the device!");
const QString kSelectedLabel = QStringLiteral("The message you selected :");
const QString kPortLabel = QStringLiteral("port :");
const QString kUssdTab = QStringLiteral("USSD Box");
// Fourteen zeros, the width of a begin time such as 20161208101500; a port's file holds this after
// the port is reset.
const QByteArray kFromTheBeginning = "00000000000000";

std::string Reply(const std::string& content) {
    // Wraps `content` in the gateway's success envelope; the content is inserted as is, without
    // JSON escaping.
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

std::string PortInfo(int count, const std::string& states) {
    // For example PortInfo(4, "0,14,11,15") gives the content "portnum:4;portstate:0,14,11,15;".
    return Reply("portnum:" + std::to_string(count) + ";portstate:" + states + ";");
}

std::string AllIdle(int count) {
    std::string states = "0";
    // The first state is already in place, so the loop adds one ",0" per remaining port:
    // AllIdle(3) gives "0,0,0".
    for (int port = 2; port <= count; ++port) states += ",0";
    return PortInfo(count, states);
}

QString RxUssd(int port, const QString& beginTime) {
    // Body of the QueryInfo request that a "recv" on `port` sends, asking for records since
    // `beginTime`.
    return QStringLiteral("{\"event\":\"rxussd\",\"port\":\"%1\",\"begintime\":\"%2\"}")
        .arg(port)
        .arg(beginTime);
}

// Name of the file holding a port's begin time, e.g. Config_Ussd_2.txt for port 2.
QString BeginTimeFile(int port) { return QStringLiteral("Config_Ussd_%1.txt").arg(port); }

// Two records of port 2, the newer one first.
const std::string kTwoRecords =
    "total:2;1|15|20161208101500|*100#|1|Balance 5.00|E;1|16|20161208101459|*101#|0|No bundle|E;";
// The rows the page shows for kTwoRecords: the leading port field 1 becomes port 2, the time is
// reformatted, and state 1 reads succeed and state 0 reads fail.
const QStringList kTwoRows{"15|2|2016-12-08 10:15:00|*100#|succeed|Balance 5.00",
                           "16|2|2016-12-08 10:14:59|*101#|fail|No bundle"};

// The USSD box page of a console, brought to the front and used as the
// operator uses it.
struct UssdPage {
    explicit UssdPage(ConsoleWindow& console) : console(console) {
        for (QWidget* widget : console.window.findChildren<QWidget*>()) {
            // Finds the tab page by its accessible name; if several match, the last one found
            // wins.
            if (widget->accessibleName() == kUssdTab) page = widget;
        }
        // Without the page every control pointer stays null, so IsComplete reports false and the
        // tests stop there.
        if (!page) return;
        console.window.findChild<QTabWidget*>()->setCurrentWidget(page);
        list = page->findChild<QTableView*>();
        selection = ControlLabelled<QPlainTextEdit>(*page, kSelectedLabel);
        port = ControlLabelled<QComboBox>(*page, kPortLabel);
    }

    bool IsComplete() const { return page && list && selection && port; }

    // Clicks the button and waits for the exchanges it started.
    void Press(const QString& caption) {
        ClickButton(*page, caption);
        // Without the wait the checks would run before the server's reply had been handled.
        console.WaitForExchanges();
    }

    QStringList PortItems() const {
        QStringList items;
        for (int i = 0; i < port->count(); ++i) items << port->itemText(i);
        return items;
    }

    // Opens the selector, moves to the port and presses Enter; true when the
    // selector then shows that port.
    bool Choose(int portNumber) {
        const int index = port->findText(QString::number(portNumber));
        if (index < 0) return false;
        // Going through the popup makes this an operator's choice; filling the selector on connect
        // also changes the index, but as the tests show it is not treated as a choice.
        port->showPopup();
        QAbstractItemView* items = port->view();
        items->setCurrentIndex(items->model()->index(index, 0));
        QTest::keyClick(items, Qt::Key_Return);
        // The popup closing and the index moving show that the Return key was taken as the choice.
        return !items->isVisible() && port->currentIndex() == index;
    }

    ConsoleWindow& console;
    QWidget* page = nullptr;
    QTableView* list = nullptr;
    QPlainTextEdit* selection = nullptr;
    QComboBox* port = nullptr;
};

// A console connected to `server` as a gateway of `portInfo`.
struct ConnectedConsole {
    ConnectedConsole(ScriptedServer& server, const std::string& portInfo) {
        // Queued before ConnectTo so that the console's first request, the port query, gets it.
        server.QueueBody(portInfo);
        console.ConnectTo(server);
    }
    ConsoleWindow console;
};

// A console connected to a gateway of 8 ports, with port 2's two records on
// its page as the operator gets them: port 2 chosen, "recv" pressed.
struct TwoRowsReceived {
    TwoRowsReceived() {
        // The records reply is queued first so it answers the request that "recv" sends.
        server.QueueBody(Reply(kTwoRecords));
        // Any failed step leaves `received` false, which every test using this fixture checks
        // first.
        if (!page.IsComplete() || !page.Choose(2)) return;
        page.Press(QStringLiteral("recv"));
        received = ListRows(*page.list) == kTwoRows;
    }
    // Members are built in declaration order: the server, then the connection, then the page, so
    // the page is found with its selector already filled for 8 ports.
    ScriptedServer server;
    ConnectedConsole connected{server, AllIdle(8)};
    ConsoleWindow& console = connected.console;
    UssdPage page{console};
    bool received = false;
};

QStringList RequestBodies(const ScriptedServer& server) {
    QStringList bodies;
    // Each entry reads "path body"; the first is the port query sent on connect, which tests skip
    // with mid(1) or mid(2).
    for (const RecordedRequest& request : server.Requests())
        bodies << QString::fromStdString(request.path + ' ' + request.body);
    return bodies;
}

}  // namespace

class RecvUssdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void showsItsColumnsAndFollowsThePortCount_data() {
        QTest::addColumn<std::string>("portInfo");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("4 ports") << AllIdle(4) << QStringList{"1", "2", "3", "4"};
        QTest::newRow("32 ports") << AllIdle(32) << [] {
            QStringList all;
            for (int port = 1; port <= 32; ++port) all << QString::number(port);
            return all;
        }();
        // A count of 6 leaves the selector empty, unlike 4 and 32.
        QTest::newRow("6 ports, no gateway size") << AllIdle(6) << QStringList();
    }
    void showsItsColumnsAndFollowsThePortCount() {
        QFETCH(std::string, portInfo);
        QFETCH(QStringList, items);
        ScriptedServer server;
        ConsoleWindow console;
        UssdPage page(console);
        QVERIFY(page.IsComplete());
        // Before any connection the selector has no items.
        QCOMPARE(page.PortItems(), QStringList());
        QStringList headers;
        for (int column = 0; column < page.list->model()->columnCount(); ++column)
            headers << page.list->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"num", "port", "time", "send body", "state", "recv body"}));
        QVERIFY(page.selection->isReadOnly());

        server.QueueBody(portInfo);
        console.ConnectTo(server);

        QCOMPARE(page.PortItems(), items);
        // With items, the first one, port 1, is shown; an empty selector has index -1.
        QCOMPARE(page.port->currentIndex(), items.isEmpty() ? -1 : 0);
        QCOMPARE(console.notifier.texts, QStringList{kConnected});
        // Filling the selector is no port change.
        for (int port = 1; port <= 32; ++port) QVERIFY(!console.dir.Exists(BeginTimeFile(port)));
    }

    void recvListsThePortsRecordsAndMovesItsBeginTime() {
        TwoRowsReceived two;
        QVERIFY(two.received);
        ConsoleWindow& console = two.console;
        UssdPage& page = two.page;
        // After the first "recv" the begin time is the time of the newest record, which is the
        // first in kTwoRecords.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101500"));
        two.server.QueueBody(Reply("total:1;1|17|20161208101600|*102#|1|Later|E;"));

        page.Press(QStringLiteral("recv"));

        // The second "recv" asks from the begin time the first one saved, and its row is added
        // below the two already listed rather than replacing them.
        QCOMPARE(RequestBodies(two.server).mid(1),
                 QStringList({"/API/QueryInfo " + RxUssd(2, "00000000000000"),
                              "/API/QueryInfo " + RxUssd(2, "20161208101500")}));
        QCOMPARE(ListRows(*page.list),
                 kTwoRows + QStringList{"17|2|2016-12-08 10:16:00|*102#|succeed|Later"});
        // The begin time then moves on to the new record's time.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101600"));
        QCOMPARE(console.notifier.texts, QStringList{kConnected});
    }

    // A reconnect refills the selector, showing port 1, but the box stays on
    // its port with its rows until the operator chooses a port, even port 1.
    void aReconnectKeepsTheBoxPortUntilAPortIsChosen() {
        TwoRowsReceived two;
        QVERIFY(two.received);
        ConsoleWindow& console = two.console;
        UssdPage& page = two.page;
        ClickRow(*page.list, 1);
        const QString shown = page.selection->toPlainText();

        two.server.QueueBody(AllIdle(4));
        // Reconnecting to a 4-port gateway refills the selector; the "recv" after it still queries
        // port 2 from its saved begin time, and the empty reply adds no rows.
        console.ConnectTo(two.server);
        two.server.QueueBody(Reply("total:0;"));
        page.Press(QStringLiteral("recv"));

        QCOMPARE(page.PortItems(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(page.port->currentText(), QStringLiteral("1"));
        QCOMPARE(RequestBodies(two.server).last(), "/API/QueryInfo " + RxUssd(2, "20161208101500"));
        QCOMPARE(ListRows(*page.list), kTwoRows);
        QCOMPARE(page.selection->toPlainText(), shown);

        // A begin time written for port 1 shows that choosing the port, not the reconnect, resets
        // its file.
        console.dir.Write(BeginTimeFile(1), "20161208101501");
        QVERIFY(page.Choose(1));

        QCOMPARE(ListRows(*page.list), QStringList());
        QCOMPARE(page.selection->toPlainText(), QString());
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), kFromTheBeginning);
    }

    void choosingAPortResetsTheBeginTimes_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("lastReset");
        // Choosing port 5 resets the files of ports 1 to 16 and leaves ports 17 to 32; choosing
        // port 20 resets all 32.
        QTest::newRow("port 5 resets 1 to 16") << 5 << 16;
        QTest::newRow("port 20 resets all 32") << 20 << 32;
    }
    void choosingAPortResetsTheBeginTimes() {
        QFETCH(int, port);
        QFETCH(int, lastReset);
        ScriptedServer server;
        ConnectedConsole connected(server, AllIdle(32));
        ConsoleWindow& console = connected.console;
        for (int file = 1; file <= 32; ++file)
            console.dir.Write(BeginTimeFile(file), "20161208101501");
        UssdPage page(console);
        QVERIFY(page.IsComplete());

        QVERIFY(page.Choose(port));

        for (int file = 1; file <= 32; ++file) {
            const QByteArray expected = file <= lastReset ? kFromTheBeginning : "20161208101501";
            QCOMPARE(console.dir.ReadBytes(BeginTimeFile(file)), expected);
        }
        server.QueueBody(Reply("total:0;"));
        page.Press(QStringLiteral("recv"));
        // The chosen port is then queried from the beginning.
        QCOMPARE(RequestBodies(server).last(), "/API/QueryInfo " + RxUssd(port, "00000000000000"));
    }

    void recvOnAnUnusablePortSendsNothing() {
        ScriptedServer server;
        // Port 3's state is 11 in this list, which the page treats as unusable.
        ConnectedConsole connected(server, PortInfo(4, "0,14,11,15"));
        UssdPage page(connected.console);
        QVERIFY(page.IsComplete());
        QVERIFY(page.Choose(3));

        page.Press(QStringLiteral("recv"));

        // Only the port query made on connect reached the server.
        QCOMPARE(server.Requests().size(), size_t(1));
        QCOMPARE(connected.console.notifier.texts,
                 QStringList({kConnected, "The port is unavailable!"}));
    }

    void buttonsNeedAConnection_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("recv") << QStringLiteral("recv");
        QTest::newRow("Delete") << QStringLiteral("Delete");
    }
    void buttonsNeedAConnection() {
        QFETCH(QString, caption);
        ConsoleWindow console;
        UssdPage page(console);
        QVERIFY(page.IsComplete());

        page.Press(caption);

        QCOMPARE(console.notifier.texts, QStringList{kConnectFirst});
        // Without a connection no begin-time file is written either.
        QVERIFY(!console.dir.Exists(BeginTimeFile(1)));
    }

    void deleteRemovesTheTickedRecordsAndFetchesAll_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("deletes");
        QTest::newRow("none ticked") << QList<int>() << QStringList();
        QTest::newRow("first and third")
            << QList<int>{0, 2}
            << QStringList{"{\"event\":\"deleteussd\",\"port\":\"1\",\"num\":\"5\"}",
                           "{\"event\":\"deleteussd\",\"port\":\"1\",\"num\":\"7\"}"};
    }
    void deleteRemovesTheTickedRecordsAndFetchesAll() {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, deletes);
        ScriptedServer server;
        ConnectedConsole connected(server, AllIdle(4));
        ConsoleWindow& console = connected.console;
        // Port 1's records; the gateway's port field counts from 0.
        server.QueueBody(Reply("x;0|5|20161208101500|a|1|b|E;0|6|20161208101600|c|1|d|E;"
                               "0|7|20161208101700|e|0|f|E;"));
        // One "deleted" reply is queued per ticked row, followed by the reply to the full fetch
        // that comes after the deletes.
        for (qsizetype i = 0; i < deletes.size(); ++i) server.QueueBody(Reply("result:deleted:1"));
        server.QueueBody(Reply("total:1;0|6|20161208101600|c|1|d|E;"));
        UssdPage page(console);
        QVERIFY(page.IsComplete());
        page.Press(QStringLiteral("recv"));
        // The first reply's lines are not in time order; the begin time becomes the newest,
        // 20161208101700 from the third record.
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), QByteArray("20161208101700"));
        // Rows 0 and 2 hold nums 5 and 7, which are the two deletes sent for port 1.
        for (int row : ticked) TickRow(*page.list, row);
        ClickRow(*page.list, 1);
        QVERIFY(!page.selection->toPlainText().isEmpty());

        page.Press(QStringLiteral("Delete"));

        QStringList expected;
        for (const QString& body : deletes) expected << "/API/TaskHandle " + body;
        expected << "/API/QueryInfo " + RxUssd(1, "00000000000000");
        // mid(2) skips the port query and the first "recv": the deletes go out in row order, then
        // the whole box is fetched again from the beginning, even when nothing was ticked.
        QCOMPARE(RequestBodies(server).mid(2), expected);
        // The refetched reply replaces the list, the selection is cleared, and the begin time
        // follows the one remaining record.
        QCOMPARE(ListRows(*page.list), QStringList{"6|1|2016-12-08 10:16:00|c|succeed|d"});
        QCOMPARE(page.selection->toPlainText(), QString());
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(1)), QByteArray("20161208101600"));
        QCOMPARE(console.notifier.texts, QStringList{kConnected});
    }

    // The gateway refuses the first delete: the list and the text shown stay.
    void aRefusedDeleteKeepsTheListAndTheSelection() {
        TwoRowsReceived two;
        QVERIFY(two.received);
        ConsoleWindow& console = two.console;
        UssdPage& page = two.page;
        // The error reply answers only the first delete.
        two.server.QueueBody("{\"result\":\"error\"}");
        TickRow(*page.list, 0);
        TickRow(*page.list, 1);
        ClickRow(*page.list, 1);
        const QString shown = page.selection->toPlainText();

        page.Press(QStringLiteral("Delete"));

        // Port query, "recv" and one delete: the second ticked row is not sent once the first is
        // refused.
        QCOMPARE(two.server.Requests().size(), size_t(3));
        QCOMPARE(console.notifier.texts, QStringList({kConnected, "Decode error!"}));
        QCOMPARE(ListRows(*page.list), kTwoRows);
        QCOMPARE(page.selection->toPlainText(), shown);
        QCOMPARE(console.dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101500"));
    }

    void deleteOnAnEmptyListSaysSo() {
        ScriptedServer server;
        ConnectedConsole connected(server, AllIdle(4));
        UssdPage page(connected.console);
        QVERIFY(page.IsComplete());

        page.Press(QStringLiteral("Delete"));

        // No delete request goes out for an empty box.
        QCOMPARE(connected.console.notifier.texts, QStringList({kConnected, "The box is empty"}));
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void aClickShowsTheSelection_data() {
        QTest::addColumn<int>("row");  // -1: below the rows, with none selected
        QTest::addColumn<QString>("text");
        QTest::newRow("first row") << 0 << "Sendbody: *100# \nRecvbody: Balance 5.00  ";
        QTest::newRow("second row") << 1 << "Sendbody: *101# \nRecvbody: No bundle  ";
        // A click below the rows fills the template with empty fields.
        QTest::newRow("below the rows") << -1 << "Sendbody:  \nRecvbody:   ";
    }
    void aClickShowsTheSelection() {
        QFETCH(int, row);
        QFETCH(QString, text);
        TwoRowsReceived two;
        QVERIFY(two.received);
        UssdPage& page = two.page;
        QCOMPARE(page.selection->toPlainText(), QString());

        if (row < 0) {
            ClickBelowTheRows(*page.list);
        } else {
            ClickRow(*page.list, row);
        }

        QCOMPARE(page.selection->toPlainText(), text);
    }

    void thePageEndStartsPortOneFromTheBeginning() {
        TempWorkDir dir;
        dir.Write(BeginTimeFile(1), "20161208101501");
        dir.Write(BeginTimeFile(2), "20161208101501");
        RecordingNotifier notifier;
        Session session(dir.Dir(), FixedClock(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 3))),
                        notifier);
        {
            RecvUssd page(session);
            // Initialise leaves port 1's file as it was.
            page.Initialise();
            QCOMPARE(dir.ReadBytes(BeginTimeFile(1)), QByteArray("20161208101501"));
        }
        // Destroying the page resets only port 1's begin time, and it raises no notice.
        QCOMPARE(dir.ReadBytes(BeginTimeFile(1)), kFromTheBeginning);
        QCOMPARE(dir.ReadBytes(BeginTimeFile(2)), QByteArray("20161208101501"));
        QCOMPARE(notifier.texts, QStringList());
    }
};

QTEST_MAIN(RecvUssdTest)
#include "tst_recv_ussd.moc"
