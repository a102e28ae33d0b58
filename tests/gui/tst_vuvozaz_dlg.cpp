/*
 * Drives the console's main window through Qt Test: its command row, its four tabbed pages, its
 * port list, and how Enter, Escape, quit, the close box, F1 and the context menu behave. Each test
 * slot builds its own ConsoleWindow, and three of them also run a ScriptedServer so that every
 * HTTP request the window makes can be counted afterwards. The window's dialogs and notifier
 * messages are read back as captions and texts and compared in full. Each data-driven slot is
 * paired with a _data function that fills the rows it fetches. The helpers in the anonymous
 * namespace find pages and tabs by type and by visible text.
 */
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "console_window.h"
#include "find_controls.h"
#include "scripted_server.h"
#include "sms/recv_sms_rx.h"
#include "sms/recv_sms_tx.h"
#include "sms/send_sms.h"
#include "ussd/recv_ussd.h"

namespace {

// A success body listing four ports. It is queued before a connect so that the one request a
// connection makes gets an answer.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,2,14;\"}";
// The only notifier text a guarded button may give when no connection was made.
const QString kConnectFirst = QStringLiteral("Please set \"system\" to connect the device first!");
// The exact label text ControlLabelled looks for to find the port list. The accessible name
// checked later is a different string.
const QString kPortsLabel = QStringLiteral("ports info \uFF1A");

// The class names of the pages the operator can see.
QStringList VisiblePages(const QWidget& window) {
    QStringList visible;
    // findChild gives null for a page type the window lacks. Such a page is skipped rather than
    // dereferenced, so a missing page shows as an absent name when the list is compared.
    const QList<QWidget*> pages{window.findChild<SendSms*>(), window.findChild<RecvSms_Rx*>(),
                                window.findChild<RecvSms_Tx*>(), window.findChild<RecvUssd*>()};
    for (const QWidget* page : pages) {
        if (page && page->isVisible())
            visible << QString::fromLatin1(page->metaObject()->className());
    }
    return visible;
}

// The first QTabWidget under the window, or null when there is none. Every caller QVERIFYs the
// result before using it.
QTabBar* TabBar(const QWidget& window) {
    auto* tabs = window.findChild<QTabWidget*>();
    return tabs ? tabs->tabBar() : nullptr;
}

// Clicks the centre of the first tab whose text equals `text`, as an operator would, so that the
// tab widget's own handling of a current-tab change runs. With no such tab it fails the running
// test and shows the text as the message.
void ClickTab(QTabBar& bar, const QString& text) {
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabText(i) == text)
            return QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
    }
    QFAIL(qPrintable(text));
}

// Points the console at `server` so that any request it might make stays on loopback.
void PointAt(Session& session, const ScriptedServer& server) {
    // Only the address and password change; every other setting the session holds is stored back
    // as it was.
    ConnectionSettings settings = session.Settings().Snapshot();
    settings.serverIp = server.Address();
    settings.password = QStringLiteral("pw");
    session.Settings().Store(settings);
}

}  // namespace

class VuvozazDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test function of this class.
    void initTestCase() { InitHttpTransport(); }

    // Checks a freshly built window that has made no connection.
    void showsItsCommandsPagesAndPortList() {
        ConsoleWindow console;

        QCOMPARE(console.window.windowTitle(), QStringLiteral("Vuvozaz"));
        // A null pixmap would mean no icon was set on the window.
        QVERIFY(!console.window.windowIcon().pixmap(32, 32).isNull());
        // The command row; the pages hold buttons of their own.
        QList<QPushButton*> buttons =
            console.window.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        // Sorted by x so that the captions compare in left-to-right order, whatever order
        // findChildren returns them in.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList captions;
        for (QPushButton* button : buttons) {
            // Every button must sit on the same row as the first one.
            QCOMPARE(button->y(), buttons.first()->y());
            // A default or auto-default button would be pressed by Return; enterDoesNothing checks
            // that effect from the outside.
            QVERIFY(!button->autoDefault() && !button->isDefault());
            captions << button->text();
        }
        QCOMPARE(captions, QStringList({"system", "sendsms", "sendussd", "Deletesms", "Deleteussd",
                                        "test", "quit"}));

        QTabBar* bar = TabBar(console.window);
        QVERIFY(bar);
        QStringList tabs;
        for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
        QCOMPARE(tabs, QStringList({"SMS Send Result", "SMS Receiving Box", "SMS Sending Box",
                                    "USSD Box"}));
        // At start, only the first tab's page is shown.
        QCOMPARE(VisiblePages(console.window), QStringList{"SendSms"});

        auto* portList = ControlLabelled<QTableView>(console.window, kPortsLabel);
        QVERIFY(portList);
        QCOMPARE(portList->accessibleName(), QStringLiteral("ports info"));
        QCOMPARE(portList->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(portList->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("port"));
        QCOMPARE(portList->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("state"));
        // The list has no rows before a connection.
        QCOMPARE(console.PortRows(), QStringList());
        // The port list must lie wholly to the right of the tabs.
        QVERIFY(portList->geometry().left() >
                console.window.findChild<QTabWidget*>()->geometry().right());

        // The pages and the port list take the room a larger window gives.
        const int tabsWidth = console.window.findChild<QTabWidget*>()->width();
        const int listHeight = portList->height();
        // Grows the window by 200 pixels in width and 150 in height. The tabs must take all of the
        // extra width and the list all of the extra height. QTRY_COMPARE waits because the layout
        // may apply the new size only after events are processed.
        console.window.resize(console.window.width() + 200, console.window.height() + 150);
        QTRY_COMPARE(console.window.findChild<QTabWidget*>()->width(), tabsWidth + 200);
        // Checked once the width has settled, so a plain comparison is enough here.
        QCOMPARE(portList->height(), listHeight + 150);
    }

    // Each of the five guarded buttons gives two rows, one before connecting and one after. Each
    // row carries the caption of the dialog the press should open.
    void guardedButtonsNeedAConnection_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("opens");  // captions of what opens once connected
        // The compose dialog has no title.
        const QList<std::pair<const char*, QString>> buttons{
            {"sendsms", QString()},          {"sendussd", "SendUSSD"}, {"Deletesms", "DeleteSMS"},
            {"Deleteussd", "DeleteUSSD"}, {"test", "test"}};
        // addRow receives the raw char* caption, so the row names read like "sendsms before
        // connecting".
        for (const auto& [caption, opens] : buttons) {
            QTest::addRow("%s before connecting", caption)
                << QString::fromLatin1(caption) << false << QStringList{opens};
            QTest::addRow("%s once connected", caption)
                << QString::fromLatin1(caption) << true << QStringList{opens};
        }
    }
    // Before connecting, the settings point at the server, yet no request may go out and only
    // kConnectFirst may be shown. Once connected, the connect step itself gives the success text,
    // the "system set" dialog and the single request the server sees, and the press adds just its
    // own dialog. For example, the "sendsms once connected" row expects the captions "system set"
    // and then an empty caption for the untitled compose dialog.
    void guardedButtonsNeedAConnection() {
        QFETCH(QString, caption);
        QFETCH(bool, connected);
        QFETCH(QStringList, opens);
        ScriptedServer server;
        ConsoleWindow console;
        QStringList expectedTexts;
        QStringList expectedDialogs;
        if (connected) {
            server.QueueBody(kFourPorts);
            console.ConnectTo(server);
            expectedTexts << QStringLiteral("Succeed to connect the device!");
            expectedDialogs << QStringLiteral("system set");
        } else {
            // Any stray request stays on loopback, where the server counts it and the final check
            // catches it.
            PointAt(console.session, server);
            expectedTexts << kConnectFirst;
        }

        console.Press(caption);

        QCOMPARE(console.notifier.texts, expectedTexts);
        // The expected order is the connect dialog first, then the one the press opens.
        if (connected) expectedDialogs << opens;
        QCOMPARE(console.dialogs.Captions(), expectedDialogs);
        // Only the connect request is allowed; the press itself must send nothing.
        QCOMPARE(server.Requests().size(), size_t(connected ? 1 : 0));
    }

    // Each row first selects the tab before `tab` in the cycle, so clicking `tab` is a real change
    // of tab and not a click on the tab that is already current.
    void eachTabShowsOnlyItsPage_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("page");
        QTest::newRow("send result") << "SMS Send Result"
                                     << "USSD Box"
                                     << "SendSms";
        QTest::newRow("receiving box") << "SMS Receiving Box"
                                       << "SMS Send Result"
                                       << "RecvSms_Rx";
        QTest::newRow("sending box") << "SMS Sending Box"
                                     << "SMS Receiving Box"
                                     << "RecvSms_Tx";
        QTest::newRow("USSD box") << "USSD Box"
                                  << "SMS Sending Box"
                                  << "RecvUssd";
    }
    void eachTabShowsOnlyItsPage() {
        QFETCH(QString, tab);
        QFETCH(QString, before);
        QFETCH(QString, page);
        ConsoleWindow console;
        QTabBar* bar = TabBar(console.window);
        QVERIFY(bar);

        ClickTab(*bar, before);
        // Guards against the final comparison passing only because of the starting state.
        QVERIFY(!VisiblePages(console.window).contains(page));
        ClickTab(*bar, tab);

        QCOMPARE(VisiblePages(console.window), QStringList{page});
    }

    void enterDoesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on the window") << "window" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter on the window") << "window" << int(Qt::Key_Enter);
        QTest::newRow("Return on system") << "system" << int(Qt::Key_Return);
        QTest::newRow("Return on quit") << "quit" << int(Qt::Key_Return);
        QTest::newRow("Return on sendsms") << "sendsms" << int(Qt::Key_Return);
        QTest::newRow("Return on the port list") << "port list" << int(Qt::Key_Return);
        QTest::newRow("Return on the tabs") << "tabs" << int(Qt::Key_Return);
    }
    // Return or keypad Enter, sent to the window or to one focused control, must open no dialog,
    // show no text, send no request and leave the window open. A reply is queued and the session
    // is pointed at the server only so that a request, if one were made, would be caught and
    // counted.
    void enterDoesNothing() {
        QFETCH(QString, target);
        QFETCH(int, key);
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console;
        PointAt(console.session, server);
        QWidget* receiver = &console.window;
        if (target == u"port list") {
            receiver = ControlLabelled<QTableView>(console.window, kPortsLabel);
        } else if (target == u"tabs") {
            receiver = TabBar(console.window);
        } else if (target != u"window") {
            receiver = ButtonNamed(console.window, target);
        }
        QVERIFY(receiver);
        receiver->setFocus();

        // Key_Enter is sent with KeypadModifier, the way a keypad delivers it.
        QTest::keyClick(receiver, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Lets any slot or timer that the key started run before the checks.
        QTest::qWait(50);

        QVERIFY(console.window.isVisible());
        QCOMPARE(console.dialogs.Captions(), QStringList());
        QCOMPARE(console.notifier.texts, QStringList());
        QCOMPARE(server.Requests().size(), size_t(0));
    }

    void closingEndsTheConsoleWithoutAnExchange_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape on the window") << "Escape";
        QTest::newRow("Escape on the port list") << "Escape on the port list";
        QTest::newRow("quit") << "quit";
        QTest::newRow("close box") << "close box";
    }
    // Connects first, so the window is polling, then closes it in one of four ways. Each way must
    // hide the window and leave only the connect's own dialog, text and single request, so that
    // nothing is sent on the way out.
    void closingEndsTheConsoleWithoutAnExchange() {
        QFETCH(QString, how);
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console;
        console.ConnectTo(server);
        // Polling must be running for the test to show that closing triggers no request from it.
        QVERIFY(console.window.Connection().Polling());

        if (how == u"Escape") {
            QTest::keyClick(&console.window, Qt::Key_Escape);
        } else if (how == u"Escape on the port list") {
            QTest::keyClick(ControlLabelled<QTableView>(console.window, kPortsLabel),
                            Qt::Key_Escape);
        } else if (how == u"quit") {
            console.Press(how);
        } else {
            // QWidget::close returns true only when the close event was accepted.
            QVERIFY(console.window.close());
        }

        QVERIFY(!console.window.isVisible());
        QCOMPARE(console.dialogs.Captions(), QStringList{"system set"});
        QCOMPARE(console.notifier.texts, QStringList{"Succeed to connect the device!"});
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void aboutBoxOpensFromF1AndTheContextMenu_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("F1") << false;
        QTest::newRow("context menu") << true;
    }
    // The queued handler runs when the About dialog opens. It collects the non-empty label texts
    // and notes whether any label shows a pixmap, then presses OK. It records the dialog's result
    // only if the dialog has closed, and leaves -1 otherwise.
    void aboutBoxOpensFromF1AndTheContextMenu() {
        QFETCH(bool, fromMenu);
        ConsoleWindow console;
        // Made active so that the key press and the context menu reach the window as they would
        // for an operator.
        QApplication::setActiveWindow(&console.window);
        QVERIFY(QTest::qWaitForWindowActive(&console.window));
        QStringList texts;
        bool iconShown = false;
        int result = -1;
        console.dialogs.Queue([&](QDialog& about) {
            for (QLabel* label : about.findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) texts << label->text();
                iconShown = iconShown || !label->pixmap().isNull();
            }
            Click(QStringLiteral("OK"))(about);
            result = about.isVisible() ? -1 : about.result();
        });

        if (fromMenu) {
            QString item;
            // Scheduled before the event is sent because the click must land while the popup is
            // open. The timer records the first action's text, so the comparison below names what
            // was clicked, and it leaves `item` empty when no popup appeared.
            QTimer::singleShot(0, [&item] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu || menu->actions().isEmpty()) return;
                QAction* action = menu->actions().constFirst();
                item = action->text();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            });
            // A right click on the window's background, beside the command buttons.
            const QPoint background(console.window.width() - 20, 10);
            // The point must hit no child widget, so the menu that opens is the window's own.
            QVERIFY(!console.window.childAt(background));
            QContextMenuEvent click(QContextMenuEvent::Mouse, background,
                                    console.window.mapToGlobal(background));
            QApplication::sendEvent(&console.window, &click);
            QCOMPARE(item, QStringLiteral("&About Vuvozaz..."));
        } else {
            QTest::keyClick(&console.window, Qt::Key_F1);
        }

        QCOMPARE(console.dialogs.Captions(), QStringList{"About Vuvozaz"});
        QVERIFY(texts.contains(QStringLiteral("Vuvozaz, Version 1.0")));
        // Exactly two non-empty labels are expected.
        QCOMPARE(texts.size(), 2);  // the version and a line of our own
        QVERIFY(iconShown);
        // OK must accept the dialog, and the console window must stay open afterwards.
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(console.window.isVisible());
    }
};

QTEST_MAIN(VuvozazDlgTest)
#include "tst_vuvozaz_dlg.moc"
