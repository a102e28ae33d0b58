/*
 * Checks how the console window behaves while its box files are still being read, and while a save
 * is still pending. BoxLines and ListFileBytes write list files into the work directory before the
 * window opens. The tests look at "Loading…" labels, disabled buttons and table rows before and
 * after the file queue goes idle. The second test builds the session and window by hand, so it can
 * destroy the window at a chosen moment and then compare the written files byte for byte.
 */
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <optional>

#include "console_window.h"
#include "files/file_queue.h"
#include "find_controls.h"
#include "list_file_bytes.h"
#include "message_list_operator.h"
#include "scripted_server.h"

namespace {

const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
const QString kLoading = QStringLiteral("Loading\u2026");
const QString kReceivedTab = QStringLiteral("SMS Receiving Box");

// Lines "N|+49170N|3|2024-05-01 12:00:00|message N" from `first` on.
QString BoxLines(int first, int count) {
    QString text;
    for (int row = first; row < first + count; ++row) {
        const QString n = QString::number(row);
        text += n + QStringLiteral("|+49170") + n + QStringLiteral("|3|2024-05-01 12:00:00|message ") + n +
                QStringLiteral("\r\n");
    }
    return text;
}

// A page is matched by an accessible name equal to its tab caption, and the first match wins.
QWidget* Page(QWidget& window, const QString& tab) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->accessibleName() == tab) return widget;
    }
    return nullptr;
}

int LoadingNotes(const QWidget& window) {
    int notes = 0;
    // A bool adds as 0 or 1, so this counts labels that read exactly "Loading…".
    for (const QLabel* label : window.findChildren<QLabel*>()) notes += label->text() == kLoading;
    return notes;
}

// Sorted, so the comparison doesn't depend on the order of the widgets.
QStringList DisabledButtons(const QWidget& window) {
    QStringList captions;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isEnabled()) captions << button->text();
    }
    captions.sort();
    return captions;
}

}  // namespace

class BoxLoadingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is there before its boxes are read: each list says so and
    // the buttons that need its rows wait for them.
    void listsSayLoadingAndTheirButtonsWaitUntilTheRowsAreRead() {
        ConsoleWindow console(
            [](const TempWorkDir& dir) {
                dir.Write(QStringLiteral("recvsms.txt"), ListFileBytes(BoxLines(0, 3)));
                dir.Write(QStringLiteral("sendsms.txt"),
                      ListFileBytes(QStringLiteral("0|7|10086|1|2024-05-06 07:08:09|succeed|hello\n")));
            },
            ConsoleWindow::Opening::BoxesBeingRead);

        // Three labels show the note while the reads are under way.
        QCOMPARE(LoadingNotes(console.window), 3);
        // Each disabled button adds its caption, so a caption that repeats stands for more than
        // one button.
        QCOMPARE(DisabledButtons(console.window),
                 (QStringList{"Delete", "Forward", "delete", "delete", "empty", "empty", "empty", "forward",
                              "forward", "recv", "recv", "reply", "reply"}));
        auto* received = Page(console.window, kReceivedTab);
        QVERIFY(received);
        // The table stays empty until its read is done.
        QCOMPARE(received->findChild<QTableView*>()->model()->rowCount(), 0);

        console.WaitForFiles();

        QCOMPARE(LoadingNotes(console.window), 0);
        QCOMPARE(DisabledButtons(console.window), QStringList());
        // The rows list the text before the time, the reverse of the order in the file.
        QCOMPARE(ListRows(*received->findChild<QTableView*>()),
                 (QStringList{"0|+491700|3|message 0|2024-05-01 12:00:00", "1|+491701|3|message 1|2024-05-01 12:00:00",
                              "2|+491702|3|message 2|2024-05-01 12:00:00"}));
        // A normal load leaves no message for the operator.
        QCOMPARE(console.notifier.texts, QStringList());
    }

    // Closed while the save of a fetch is under way, the window finishes it
    // within the second: the box holds the new message and the begin time moved.
    void closingFinishesThePendingSave() {
        // Enough rows that saving the box is still under way when the window closes; the check on
        // Idle() below confirms it.
        constexpr int kRows = 100'000;
        TempWorkDir dir;
        dir.Write(QStringLiteral("recvsms.txt"), ListFileBytes(BoxLines(0, kRows)));
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        server.QueueBody("{\"result\":\"ok\",\"content\":\"x;20240502100000:2:13900:new one|E\"}");
        RecordingNotifier notifier;
        Session session(dir.Dir(), SystemLocalTime, notifier);
        DialogOperator dialogs;
        // Held in an optional so reset() can destroy the window at a chosen point, while the
        // session and file queue outlive it.
        std::optional<CVuvozazDlg> window(std::in_place, session);
        window->show();
        FileQueue* files = session.Files();
        // Waits out the first read of the large box before connecting.
        QTRY_VERIFY_WITH_TIMEOUT(files->Idle(), 30000);
        dialogs.Queue(AnswerSystemSet(server.Address(), QString(), QStringLiteral("pw")));
        ClickButton(*window, QStringLiteral("system"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->Connection().Connecting(), 30000);
        QWidget* page = Page(*window, kReceivedTab);
        QVERIFY(page);
        const QAbstractItemModel& rows = *page->findChild<QTableView*>()->model();

        ClickButton(*page, QStringLiteral("recv"));
        QDeadlineTimer deadline(30000);
        while (rows.rowCount() == kRows && !deadline.hasExpired()) QCoreApplication::processEvents();
        QCOMPARE(rows.rowCount(), kRows + 1);
        QVERIFY(!files->Idle());  // the row is shown; its save is not done
        QElapsedTimer closing;
        closing.start();
        // Destroying the window must finish the queued save before it returns. The elapsed check
        // bounds how long that takes.
        window.reset();

        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
        // The new message is numbered 0 and comes first, and every older row's number goes up by
        // one.
        QByteArray expected = ListFileBytes(QStringLiteral("0|13900|2|2024-05-02 10:00:00|new one\r\n"));
        QString rest;
        for (int row = 0; row < kRows; ++row) {
            const QString n = QString::number(row);
            rest += QString::number(row + 1) + QStringLiteral("|+49170") + n +
                    QStringLiteral("|3|2024-05-01 12:00:00|message ") + n + QStringLiteral("\r\n");
        }
        // mid(2) drops the two bytes ListFileBytes starts with, so the joined file keeps only the
        // start of the first part.
        expected += ListFileBytes(rest).mid(2);
        QCOMPARE(dir.ReadBytes(QStringLiteral("recvsms.txt")), expected);
        // Config.txt now holds the fetched message's time as the next begin time.
        QCOMPARE(dir.ReadBytes(QStringLiteral("Config.txt")), QByteArray("20240502100000"));
    }
};

QTEST_MAIN(BoxLoadingTest)
#include "tst_box_loading.moc"
