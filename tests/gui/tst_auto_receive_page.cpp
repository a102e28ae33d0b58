/*
 * Drives the received-SMS page's automatic receive through a console window wired to a scripted
 * gateway. Each test queues the gateway's replies in the order the window asks: first the port
 * count that answers the connect, then the fetch. RecordingArrivals puts itself in as the arrival
 * notifier for its lifetime, so announcements land in a list instead of on the desktop. The status
 * line, message boxes and tab caption are then read back from the widget tree. The last test
 * checks that the interval spin box carries over from one window to the next.
 */
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "app/desktop_notifications.h"
#include "console_window.h"
#include "scripted_server.h"
#include "window_texts.h"

namespace {

// Reply to the connect's device-info request: four ports, all in state 0.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
const QString kReceivedTab = QString::fromUtf16(kReceivingBoxTab);

// What the desktop would have been told, one "number port first line" per message.
struct RecordingArrivals : ArrivalNotifier {
    // Routes announcements here while the object lives, and the destructor hands back nullptr.
    // Each test therefore declares one before its console, so it outlives the window.
    RecordingArrivals() { UseArrivalNotifierForTests(this); }
    ~RecordingArrivals() override { UseArrivalNotifierForTests(nullptr); }
    // Flattens each row to "number port body". For example, the first fetched message becomes
    // "+4911 1 hello".
    void MessagesArrived(const std::vector<SmsBoxRow>& rows) override {
        for (const SmsBoxRow& row : rows) told << row.phoneNum + u' ' + row.port + u' ' + row.body;
    }
    QStringList told;
};

// Finds the auto-receive box by its exact caption. Returns nullptr when the page has none, which
// the caller checks with QVERIFY.
QCheckBox* AutoRecvBox(QWidget& page) {
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (box->text() == QString::fromUtf16(kAutoRecvBox)) return box;
    }
    return nullptr;
}

// Caption of the tab that holds page. Assumes the window has a QTabWidget.
QString TabText(ConsoleWindow& console, QWidget* page) {
    QTabWidget* tabs = console.window.findChild<QTabWidget*>();
    return tabs->tabText(tabs->indexOf(page));
}

}  // namespace

class AutoReceivePageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // Ticked while another page is in front: the messages go to the
    // desktop's notifications and count on the tab until the page is shown.
    void newMessagesAreAnnouncedAndCountedUntilSeen() {
        RecordingArrivals arrivals;
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // Three records follow a leading "x" field, each "time:port:number:text" and ended by
        // "|E". The second field becomes the port in the announcement.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"x;20161208120000:1:+4911:hello|E;"
                         "20161208120001:2:+4922:two lines|E;20161208120002:3:+4933:third|E;\"}");
        ConsoleWindow console;
        console.ConnectTo(server);
        // Drops the connect's own message, so the isEmpty check below sees only what the fetch
        // caused.
        console.notifier.texts.clear();
        QWidget* page = console.ShowPage(kReceivedTab);
        QCheckBox* autoRecv = AutoRecvBox(*page);
        QVERIFY(autoRecv);
        // Puts another page in front, so the arrivals count on the tab instead of being seen at
        // once.
        console.ShowPage(QString::fromUtf16(kSendResultTab));

        autoRecv->click();
        console.WaitForExchanges();

        QCOMPARE(arrivals.told, (QStringList{"+4911 1 hello", "+4922 2 two lines", "+4933 3 third"}));
        // The unseen count goes in brackets after the caption, and it is gone once the page is
        // shown.
        QCOMPARE(TabText(console, page), kReceivedTab + QStringLiteral(" (3)"));
        QVERIFY(console.notifier.texts.isEmpty());
        console.ShowPage(kReceivedTab);
        QCOMPARE(TabText(console, page), kReceivedTab);
        // Request 0 was the connect, and the fetch is request 1. Its exact body is pinned here.
        QCOMPARE(server.Requests().at(1).body, std::string("{\"event\":\"queryrxsms\",\"begintime\":\"00000000000000\"}"));
    }

    // A failed automatic fetch opens no message box: the status line says it.
    void aFailedFetchGoesToTheStatusLine() {
        RecordingArrivals arrivals;
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody("{\"result\":\"error\"}");
        ConsoleWindow console;
        console.ConnectTo(server);
        console.notifier.texts.clear();
        QWidget* page = console.ShowPage(kReceivedTab);

        // A real mouse click at a point inside the box, rather than click().
        QTest::mouseClick(AutoRecvBox(*page), Qt::LeftButton, {}, QPoint(5, 5));
        console.WaitForExchanges();

        QVERIFY2(console.notifier.texts.isEmpty(), qPrintable(console.notifier.texts.join(u'/')));
        QVERIFY(arrivals.told.isEmpty());
        // The status may sit in any label of the window. One label containing the text is enough.
        bool said = false;
        for (QLabel* label : console.window.findChildren<QLabel*>()) {
            said = said || label->text().contains(QStringLiteral("Automatic recv failed at"));
        }
        QVERIFY(said);
    }

    // The interval typed into the page is the one the next window starts with.
    void theIntervalIsRemembered() {
        int typed = 0;
        {
            ConsoleWindow console;
            auto* seconds = console.ShowPage(kReceivedTab)->findChild<QSpinBox*>();
            QVERIFY(seconds);
            // Picks a value different from the one the window opened with, so a match later can
            // only come from remembering it.
            typed = seconds->value() == 45 ? 46 : 45;
            seconds->selectAll();
            QTest::keyClicks(seconds, QString::number(typed));
            // Return commits the value. The first window is then destroyed at the closing brace,
            // before the second is made.
            QTest::keyClick(seconds, Qt::Key_Return);
        }
        ConsoleWindow console;
        QCOMPARE(console.ShowPage(kReceivedTab)->findChild<QSpinBox*>()->value(), typed);
    }
};

QTEST_MAIN(AutoReceivePageTest)
#include "tst_auto_receive_page.moc"
