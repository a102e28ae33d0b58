/*
 * Checks that connecting and polling the port states wait for the gateway off the window's thread.
 * ScriptedServer queues replies that can be delayed or dropped. StallMeter measures the longest
 * gap in the event loop during the wait. Afterwards the tests read the ConnectionStatusLine's
 * label and Cancel button, the notifier texts, the window title and the run log. Replies are
 * queued in the order the window will ask for them.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/connection_status_line.h"
#include "console_window.h"
#include "find_controls.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "stall_meter.h"

namespace {

using namespace std::chrono_literals;

// Ports 3 and 4 are in states 2 and 14, shown as "3 ringing" and "4 Need PIN".
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";

// Falls back to a fixed text, so a failed compare shows why instead of dereferencing null.
QString StatusText(const ConsoleWindow& console) {
    auto* line = console.window.findChild<ConnectionStatusLine*>();
    auto* label = line ? line->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QStringLiteral("no status line");
}

// Returns nullptr when the status line or its Cancel button is missing.
QPushButton* StatusCancel(const ConsoleWindow& console) {
    auto* line = console.window.findChild<ConnectionStatusLine*>();
    return line ? ButtonNamed(*line, QStringLiteral("Cancel")) : nullptr;
}

}  // namespace

// The connect and the port poll wait for the gateway off the window's
// thread: the window keeps answering, says what waits, and can end the wait.
class ConnectionWaitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void aSlowConnectLeavesTheWindowAnswering() {
        ScriptedServer server;
        // Status 200 with the four-port body, held back 2 s, and the exchange is not dropped.
        server.Queue({200, kFourPorts, 2s, false});
        ConsoleWindow console;
        console.dialogs.Queue(AnswerSystemSet(server.Address(), QString(), QStringLiteral("pw")));
        QPushButton* system = ButtonNamed(console.window, QStringLiteral("system"));
        QVERIFY(system);

        console.Press(QStringLiteral("system"));

        // Press returns while the wait goes on, so the window is still connecting here.
        QVERIFY(console.window.Connection().Connecting());
        QVERIFY(!system->isEnabled());
        // The status line follows within half a second.
        QTRY_VERIFY2(StatusText(console).startsWith(QStringLiteral("Connecting\u2026 ")), qPrintable(StatusText(console)));
        QVERIFY(StatusCancel(console) && StatusCancel(console)->isVisible());
        // The button is disabled, so this press must open no dialog and start no request.
        console.Press(QStringLiteral("system"));  // disabled: no second dialog, no second connect
        // Made only now, so it measures the wait itself and not the setup before it.
        StallMeter meter;
        QTRY_VERIFY_WITH_TIMEOUT(!console.window.Connection().Connecting(), 10000);

        QVERIFY2(meter.longestMs < kLongestStallMs, qPrintable(QString::number(meter.longestMs)));
        // At 10 ms a tick, more than 50 ticks means timers kept running for over half a second of
        // the wait.
        QVERIFY(meter.ticks > 50);
        QCOMPARE(console.dialogs.Captions(), QStringList{"system set"});
        // Only the connect reached the gateway.
        QCOMPARE(server.Requests().size(), size_t(1));
        QCOMPARE(console.notifier.texts, QStringList{"Succeed to connect the device!"});
        QCOMPARE(console.PortRows(), (QStringList{"1 idle", "2 idle", "3 ringing", "4 Need PIN"}));
        QVERIFY(system->isEnabled());
        // The address is escaped, so any regex characters in it match literally.
        const QRegularExpression connected(QStringLiteral("^Connected to %1 \u00B7 4 ports \u00B7 last poll \\d\\d:\\d\\d:\\d\\d$")
                                               .arg(QRegularExpression::escape(server.Address())));
        QVERIFY2(connected.match(StatusText(console)).hasMatch(), qPrintable(StatusText(console)));
        QCOMPARE(console.window.windowTitle(), QStringLiteral("Vuvozaz - ") + server.Address());
        QVERIFY(!StatusCancel(console)->isVisible());
    }

    // Why a connect failed shows in the status line; a cancelled wait ends
    // as a failed post, with the same message.
    void aFailedConnectSaysWhy_data() {
        QTest::addColumn<int>("kind");  // 0 wrong password, 1 cancelled, 2 no reply
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("postError");  // "post error in Get_DeviceInfo!" in the run log
        QTest::newRow("a wrong password") << 0 << "Not connected: HTTP 401" << false;
        QTest::newRow("cancelled") << 1 << "Not connected: cancelled" << true;
        QTest::newRow("no reply") << 2 << "Not connected: no reply" << true;
    }
    void aFailedConnectSaysWhy() {
        QFETCH(int, kind);
        QFETCH(QString, status);
        QFETCH(bool, postError);
        ScriptedServer server;
        // Kind 0 is a 401 status with the body "Unauthorized".
        if (kind == 0) server.Queue({401, "Unauthorized", {}, false});
        // Kind 1 is a reply held 3 s, long enough to press Cancel before it comes.
        if (kind == 1) server.Queue({200, kFourPorts, 3s, false});
        // Kind 2 has its last field set to true, which ends the exchange without a reply.
        if (kind == 2) server.Queue({200, {}, {}, true});
        ConsoleWindow console;
        console.dialogs.Queue(AnswerSystemSet(server.Address(), QString(), QStringLiteral("pw")));

        console.Press(QStringLiteral("system"));
        if (kind == 1) {
            // Cancels only once the request has reached the gateway, so the wait is really under
            // way.
            QVERIFY(server.WaitForRequests(1, 5s));
            QVERIFY(StatusCancel(console));
            QTest::mouseClick(StatusCancel(console), Qt::LeftButton);
        }
        console.WaitForConnect();

        QCOMPARE(console.notifier.texts, QStringList{"Failed to connect the device!"});
        QCOMPARE(StatusText(console), status);
        QCOMPARE(console.window.windowTitle(), QStringLiteral("Vuvozaz"));
        const QByteArray log = console.dir.ReadBytes(QStringLiteral("runlog.txt"));
        // The run log is compared as UTF-16LE, so the text is encoded the same way before
        // searching.
        QCOMPARE(log.contains(ToUtf16Le(QStringLiteral("post error in Get_DeviceInfo!"))), postError);
    }

    // A poll tick that comes while the last poll still waits asks nothing.
    void pollsNeverOverlap() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.Queue({200, kFourPorts, 1s, false});
        ConsoleWindow console;
        console.ConnectTo(server);
        DeviceConnection& connection = console.window.Connection();

        // Starts a poll, which the second queued reply holds for 1 s.
        connection.Poll();
        QVERIFY(connection.Waiting());
        QTRY_VERIFY2(StatusText(console).startsWith(QStringLiteral("Asking the port states\u2026 ")),
                     qPrintable(StatusText(console)));
        // Comes while the first poll still waits and must ask nothing. Only the connect and one
        // poll may reach the server.
        connection.Poll();
        QTRY_VERIFY_WITH_TIMEOUT(!connection.Waiting(), 10000);

        QCOMPARE(server.Requests().size(), size_t(2));
    }

    void fivePollsWithoutReplySayWhenTheConnectionWasLost() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // Five dropped exchanges queued after the connect.
        for (int poll = 0; poll < 5; ++poll) server.Queue({200, {}, {}, true});
        ConsoleWindow console;
        console.ConnectTo(server);
        console.notifier.texts.clear();
        DeviceConnection& connection = console.window.Connection();

        // Each poll finishes before the next starts, so the failures are counted one at a time.
        for (int poll = 0; poll < 5; ++poll) {
            connection.Poll();
            QTRY_VERIFY_WITH_TIMEOUT(!connection.Waiting(), 10000);
        }

        QCOMPARE(console.notifier.texts, QStringList{"Lost connection with the device!"});
        // After the fifth failure the connection stops polling.
        QVERIFY(!connection.Polling());
        const QRegularExpression lost(QStringLiteral("^Connection lost at \\d\\d:\\d\\d:\\d\\d: no reply$"));
        QVERIFY2(lost.match(StatusText(console)).hasMatch(), qPrintable(StatusText(console)));
    }

    void closingWhileAConnectWaitsEndsWithinASecond() {
        ScriptedServer server;
        server.Queue({200, kFourPorts, 3s, false});
        // On the heap so reset() can destroy it mid-wait and time the destruction.
        auto console = std::make_unique<ConsoleWindow>();
        console->dialogs.Queue(AnswerSystemSet(server.Address(), QString(), QStringLiteral("pw")));
        console->Press(QStringLiteral("system"));
        QVERIFY(server.WaitForRequests(1, 5s));
        QElapsedTimer closing;
        closing.start();

        // Destroying the window while the 3 s reply is pending must not wait for it.
        console.reset();

        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
    }
};

QTEST_MAIN(ConnectionWaitTest)
#include "tst_connection_wait.moc"
