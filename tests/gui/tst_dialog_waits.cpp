/*
 * Checks that three dialogs run their single gateway exchange through the session's ExchangeQueue
 * without blocking the window. Right after the action button is pressed, every button is disabled
 * and Escape leaves the dialog open. The event loop must never stall past kLongestStallMs. Once
 * the queue is idle, exactly one request was sent, the one expected notification was shown and the
 * button is enabled again. Each data row supplies how to open the dialog, which button to press,
 * the scripted reply and the expected notification.
 */
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "api/exchange_queue.h"
#include "dialog_console.h"
#include "dialog_operator.h"
#include "find_controls.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "sms/delete_sms_dlg.h"
#include "stall_meter.h"
#include "ussd/delete_ussd_dlg.h"
#include "ussd/to_send_ussd.h"

namespace {

using namespace std::chrono_literals;

// Opens one of the dialogs whose exchange the test follows.
using Opener = std::function<std::unique_ptr<QDialog>(DialogConsole&)>;

// Wraps console.Show<Dialog>() in an Opener so that a data row can carry a dialog type as a value;
// the shown dialog comes back as a unique_ptr<QDialog>.
template <class Dialog>
Opener OpenerOf() {
    return [](DialogConsole& console) -> std::unique_ptr<QDialog> { return console.Show<Dialog>(); };
}

}  // namespace

// Registers Opener with Qt's meta-type system, which addColumn and QFETCH need in order to store
// it in a row. The macro has to sit at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Opener)

// The dialogs' exchanges wait off the window's thread, in the window's
// exchange queue: the window keeps answering, none of the dialog's buttons
// can be pressed and the dialog stays until the answer is in, then says it.
class DialogWaitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void anExchangeWaitsWithoutFreezing_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<QString>("answer");
        QTest::newRow("delete SMS") << OpenerOf<DeleteSMS>() << "Delete"
                                    << std::string("{\"result\":\"ok\",\"content\":\"total:3\"}")
                                    << "Delete SMS Succeed!";
        QTest::newRow("delete USSD") << OpenerOf<DeleteUSSD>() << "Delete"
                                     << std::string("{\"result\":\"ok\",\"content\":\"result:deleted:2\"}")
                                     << "Delete USSD Succeed!";
        QTest::newRow("send USSD") << OpenerOf<ToSendUSSD>() << "send"
                                   << std::string("{\"result\":\"ok\",\"content\":\"result:1\"}")
                                   << "Send ussd succeed!";
    }
    void anExchangeWaitsWithoutFreezing() {
        QFETCH(Opener, open);
        QFETCH(QString, button);
        QFETCH(std::string, reply);
        QFETCH(QString, answer);
        ScriptedServer server;
        server.Queue({200, reply, 2s, false});
        DialogConsole console;
        console.Connect(server.Address(), 4);
        ExchangeQueue exchanges;
        // Attached before the dialog opens so that its exchange lands in this queue, whose Idle()
        // the wait below polls.
        console.session.UseExchanges(&exchanges);
        const std::unique_ptr<QDialog> dialog = open(console);
        if (button == u"send") {
            QPlainTextEdit* code = ControlLabelled<QPlainTextEdit>(*dialog, QStringLiteral("send :"));
            QVERIFY(code);
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("*100#"));
        }

        ClickButton(*dialog, button);

        for (QPushButton* each : dialog->findChildren<QPushButton*>()) QVERIFY(!each->isEnabled());
        // Escape would normally reject and hide a QDialog, but the dialog must stay visible while
        // its exchange is pending.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        StallMeter meter;
        // Polls for up to 10 s and processes events between checks, so the reply can be delivered
        // while the test waits.
        QTRY_VERIFY_WITH_TIMEOUT(exchanges.Idle(), 10000);

        QVERIFY2(meter.longestMs < kLongestStallMs, qPrintable(QString::number(meter.longestMs)));
        QCOMPARE(console.notifier.texts, QStringList{answer});
        // One request only, since the disabled buttons let no second press through while the first
        // exchange runs.
        QCOMPARE(server.Requests().size(), size_t(1));
        QVERIFY(ButtonNamed(*dialog, button)->isEnabled());
        // Detached because locals are destroyed in reverse order, so `exchanges` goes before
        // `console` and the session would otherwise keep a pointer to a destroyed queue.
        console.session.UseExchanges(nullptr);
    }
};

QTEST_MAIN(DialogWaitsTest)
#include "tst_dialog_waits.moc"
