/*
 * Exercises the "SMS Send Result" page: loading sendsms.txt into its list, showing a clicked row,
 * and its Delete, empty and Forward buttons, which need a connection. A message sent through the
 * compose dialog is followed to its delivered result, which is listed on top and saved first in
 * the file. A task still pending when the window closes is kept in sendtasks.txt and finished by
 * the next window. The last test checks that closing during a slow poll does not wait for the
 * gateway.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include "console_window.h"
#include "find_controls.h"
#include "list_file_bytes.h"
#include "message_list_operator.h"
#include "scripted_server.h"
#include "sms/to_send_sms.h"

namespace {

const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
const QString kConnectFirst = QStringLiteral("Please set \"system\" to connect the device first!");
const QString kSelectedLabel = QStringLiteral("The message you selected :");
const QString kResultFile = QStringLiteral("sendsms.txt");
const QString kTaskFile = QStringLiteral("sendtasks.txt");

// Five results as sendsms.txt keeps them (time and state before the message;
// U+007F for each character of a line break).
const QStringList kFiveLines{
    "0|7|10086|1|2024-05-06 07:08:09|succeed|hello\x7f\x7f",
    "1|7|10010|2|2024-05-06 07:08:09|failed|bye\x7f",
    "2|6|123456|3|2024-05-05 10:00:00|succeed|third",
    "3|5|555|4|2024-05-04 10:00:00|failed|four\x7f\x7fth",
    "4|4|666|1|2024-05-03 10:00:00|succeed|fifth",
};

// Lines or rows, "num|...", numbered anew from `first` on.
QStringList Renumbered(const QStringList& lines, int first) {
    QStringList renumbered;
    // Keeps everything from the first '|' on and puts a new number before it: Renumbered({"3|a",
    // "7|b"}, 0) gives "0|a" and "1|b".
    for (const QString& line : lines)
        renumbered << QString::number(first + renumbered.size()) + line.mid(line.indexOf(u'|'));
    return renumbered;
}

void WriteFiveResults(const TempWorkDir& dir) {
    dir.Write(kResultFile, ListFileBytes(kFiveLines, u"\n"));
}

QWidget* Page(const QWidget& window) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Matches on the accessible name; if several widgets match, the last one wins.
        if (widget->accessibleName() == u"SMS Send Result") return widget;
    }
    return nullptr;
}

// The page of the console's "SMS Send Result" tab, as the operator uses it.
struct ResultPage {
    explicit ResultPage(ConsoleWindow& console) : console(console), page(Page(console.window)) {
        // Without the page the list and selection stay null; each test checks them before use.
        if (!page) return;
        list = page->findChild<QTableView*>();
        selection = ControlLabelled<QPlainTextEdit>(*page, kSelectedLabel);
    }

    // Each row as "num|taskid|phonenum|port|message body|time|state".
    QStringList Rows() const { return ListRows(*list); }
    void ClickRow(int row) { ::ClickRow(*list, row); }
    void ClickBelowTheRows() { ::ClickBelowTheRows(*list); }
    void Press(const QString& caption) { ClickButton(*page, caption); }

    ConsoleWindow& console;
    QWidget* page;
    QTableView* list = nullptr;
    QPlainTextEdit* selection = nullptr;
};

}  // namespace

class SendSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void showsTheResultFile() {
        ConsoleWindow console(WriteFiveResults);
        ResultPage results(console);
        QVERIFY(results.list && results.selection);

        QCOMPARE(results.list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(results.selection->isReadOnly());
        QStringList headers;
        for (int column = 0; column < results.list->model()->columnCount(); ++column)
            headers << results.list->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"num", "taskid", "phonenum", "port", "message body",
                                       "time", "state"}));
        QCOMPARE(results.Rows().size(), 5);
        // The list shows the message ahead of the time and state, the reverse of the file's order.
        QCOMPARE(results.Rows()[2],
                 QStringLiteral("2|6|123456|3|third|2024-05-05 10:00:00|succeed"));
        QCOMPARE(console.notifier.texts, QStringList());
    }

    void anUnreadableFileIsReportedAtStart() {
        // A directory in place of sendsms.txt cannot be read as the file; this is reported once
        // and leaves the list empty.
        ConsoleWindow console(
            [](const TempWorkDir& dir) { QVERIFY(dir.Dir().mkdir(kResultFile)); });
        ResultPage results(console);

        QCOMPARE(console.notifier.texts, QStringList{"Init SendSMS failed!"});
        QCOMPARE(results.Rows(), QStringList());
    }

    void aClickShowsTheSelection_data() {
        QTest::addColumn<int>("row");  // -1: below the rows, with none selected
        QTest::addColumn<QString>("text");
        // Row 1's message "bye" ends in one U+007F, shown here as a line break.
        QTest::newRow("a row") << 1
                               << "Send SMS to 10010 \nPort: 2   2024-05-06 07:08:09   \nbye\n";
        // With no row selected, the template keeps its labels and spacing but has no values.
        QTest::newRow("no row") << -1 << "Send SMS to  \nPort:       \n";
    }
    void aClickShowsTheSelection() {
        QFETCH(int, row);
        QFETCH(QString, text);
        ConsoleWindow console(WriteFiveResults);
        ResultPage results(console);
        QVERIFY(results.list && results.selection);
        QCOMPARE(results.selection->toPlainText(), QString());

        if (row < 0) {
            results.ClickBelowTheRows();
        } else {
            results.ClickRow(row);
        }

        QCOMPARE(results.selection->toPlainText(), text);
    }

    void deleteTakesOutTheSelectedRow() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console(WriteFiveResults);
        console.ConnectTo(server);
        ResultPage results(console);
        QVERIFY(results.list && results.selection);
        const QStringList before = results.Rows();
        results.ClickRow(2);
        QVERIFY(!results.selection->toPlainText().isEmpty());

        results.Press(QStringLiteral("Delete"));

        // The remaining rows are numbered again from 0 in the list.
        QCOMPARE(results.Rows(), Renumbered({before[0], before[1], before[3], before[4]}, 0));
        QCOMPARE(results.selection->toPlainText(), QString());
        console.WaitForFiles();
        // The file is rewritten with the same renumbering; WaitForFiles is needed because the save
        // follows the update of the list.
        QCOMPARE(console.dir.ReadBytes(kResultFile),
                 ListFileBytes(Renumbered(
                     {kFiveLines[0], kFiveLines[1], kFiveLines[3], kFiveLines[4]}, 0), u"\n"));

        // The mark stays on the third line: Delete again takes the row that moved up.
        results.Press(QStringLiteral("Delete"));
        QCOMPARE(results.Rows(), Renumbered({before[0], before[1], before[4]}, 0));
        QCOMPARE(console.notifier.texts, QStringList{"Succeed to connect the device!"});
    }

    void emptyClearsTheListAndItsFile() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console(WriteFiveResults);
        console.ConnectTo(server);
        ResultPage results(console);
        QVERIFY(results.list && results.selection);
        results.ClickRow(0);

        results.Press(QStringLiteral("empty"));

        QCOMPARE(results.Rows(), QStringList());
        QCOMPARE(results.selection->toPlainText(), QString());
        console.WaitForFiles();
        // All that remains is FF FE, the UTF-16 little-endian byte order mark.
        QCOMPARE(console.dir.ReadBytes(kResultFile), QByteArray("\xFF\xFE", 2));
    }

    void forwardOpensTheComposeDialogWithTheMessage_data() {
        QTest::addColumn<int>("row");  // -1: none selected
        QTest::addColumn<QString>("message");
        // A trailing line break, CR LF or LF, is dropped from the forwarded text, while a break
        // inside the message is given as CR LF.
        QTest::newRow("ending in CR LF") << 0 << "hello";
        QTest::newRow("ending in LF") << 1 << "bye";
        QTest::newRow("without a break") << 2 << "third";
        QTest::newRow("a break inside stays CR LF") << 3 << "four\r\nth";
        QTest::newRow("no row selected") << -1 << "";
    }
    void forwardOpensTheComposeDialogWithTheMessage() {
        QFETCH(int, row);
        QFETCH(QString, message);
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        ConsoleWindow console(WriteFiveResults);
        console.ConnectTo(server);
        ResultPage results(console);
        QVERIFY(results.list);
        if (row >= 0) results.ClickRow(row);
        QString shown = QStringLiteral("no compose dialog");
        QString numbers;
        console.dialogs.Queue([&](QDialog& dialog) {
            auto* compose = qobject_cast<ToSendSMS*>(&dialog);
            // Any other dialog leaves `shown` at its marker text, which fails the check.
            if (!compose) return;
            shown = compose->MessageText();
            numbers = compose->NumbersText();
        });

        results.Press(QStringLiteral("Forward"));

        QCOMPARE(shown, message);
        QCOMPARE(numbers, QString());
        QCOMPARE(results.Rows().size(), 5);
        // Forwarding sends nothing and adds no row.
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void buttonsNeedAConnection_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << "empty";
        QTest::newRow("Delete") << "Delete";
        QTest::newRow("Forward") << "Forward";
    }
    void buttonsNeedAConnection() {
        QFETCH(QString, caption);
        ConsoleWindow console(WriteFiveResults);
        ResultPage results(console);
        QVERIFY(results.list && results.selection);
        results.ClickRow(1);
        const QString selected = results.selection->toPlainText();

        results.Press(caption);

        QCOMPARE(console.notifier.texts, QStringList{kConnectFirst});
        // No dialog is opened, and the list, the selection and the file stay as they were.
        QCOMPARE(console.dialogs.Captions(), QStringList());
        QCOMPARE(results.Rows().size(), 5);
        QCOMPARE(results.selection->toPlainText(), selected);
        QCOMPARE(console.dir.ReadBytes(kResultFile), ListFileBytes(kFiveLines, u"\n"));
    }

    void aDeliveredMessageArrivesOnTop() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // Replies in order: the port query, the send, which returns task 9, and the delivery query
        // for it.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"taskid:9\"}");
        server.QueueBody("{\"result\":\"ok\",\"content\":\"9:10086:1:0;2:10086:3\"}");
        ConsoleWindow console(WriteFiveResults);
        console.ConnectTo(server);
        ResultPage results(console);
        QVERIFY(results.list);
        console.dialogs.Queue([&console](QDialog& dialog) {
            auto* compose = qobject_cast<ToSendSMS*>(&dialog);
            if (!compose) return;
            compose->SetNumbersText(QStringLiteral("10086"));
            compose->SetMessageText(QStringLiteral("news"));
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                if (box->text() == u"auto ports") box->setChecked(true);
            }
            // The dialog is left open until the exchanges its OK started are done.
            ClickButton(dialog, QStringLiteral("OK"));
            // The dialog stays until the gateway has answered.
            console.WaitForExchanges();
        });

        console.Press(QStringLiteral("sendsms"));

        // The result arrives through polling, so the list is waited on for up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(results.Rows().size(), 6, 10000);
        const QString top = results.Rows()[0];
        QVERIFY2(top.startsWith(u"0|9|10086|2|news|") && top.endsWith(u"|succeed"), qPrintable(top));
        // The old rows move down one place and are numbered from 1.
        QCOMPARE(results.Rows()[1],
                 QStringLiteral("1|7|10086|1|hello\r\n|2024-05-06 07:08:09|succeed"));
        // In the file the time and the state come before the message.
        const QString topLine =
            top.section(u'|', 0, 3) + u'|' + top.section(u'|', 5, 6) + QStringLiteral("|news");
        // The harvest's save is written after the rows show.
        console.WaitForFiles();
        // The file starts with the new line, num to port, then time and state, then the message,
        // followed by the five old lines renumbered from 1.
        QCOMPARE(console.dir.ReadBytes(kResultFile),
                 ListFileBytes(QStringList{topLine} + Renumbered(kFiveLines, 1), u"\n"));
        // The third request, after the port query and the send, asks for task 9's delivery to
        // 10086.
        QCOMPARE(server.Requests()[2].body,
                 std::string("{\"event\":\"querytxsms\",\"taskid\":\"9\",\"num\":\"10086\"}"));
    }

    // Quitting before the delivery is known loses nothing: the next window
    // follows the number to its result.
    void aPendingResultSurvivesARestart() {
        ScriptedServer before;
        before.QueueBody(kFourPorts);
        before.QueueBody("{\"result\":\"ok\",\"content\":\"taskid:9\"}");
        // Thirty identical replies keep answering the polls without giving the final state.
        for (int pass = 0; pass < 30; ++pass) before.QueueBody("{\"result\":\"ok\",\"content\":\"9:10086:1:0;2:10086:1\"}");
        auto first = std::make_unique<ConsoleWindow>();
        first->ConnectTo(before);
        first->dialogs.Queue([&first](QDialog& dialog) {
            auto* compose = qobject_cast<ToSendSMS*>(&dialog);
            if (!compose) return;
            compose->SetNumbersText(QStringLiteral("10086"));
            compose->SetMessageText(QStringLiteral("news|100%\r\nend"));
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                if (box->text() == u"auto ports") box->setChecked(true);
            }
            ClickButton(dialog, QStringLiteral("OK"));
            first->WaitForExchanges();
        });
        first->Press(QStringLiteral("sendsms"));
        // Port query, send and the first poll: by then the task has been recorded.
        QVERIFY(before.WaitForRequests(3, std::chrono::seconds(5)));
        // More than two bytes means the task file holds more than its FF FE mark, that is, the
        // pending task.
        QTRY_VERIFY_WITH_TIMEOUT(first->dir.ReadBytes(kTaskFile).size() > 2, 5000);
        const QByteArray tasks = first->dir.ReadBytes(kTaskFile);
        // The first window is destroyed with the task still pending.
        first.reset();

        ScriptedServer after;
        after.QueueBody(kFourPorts);
        after.QueueBody("{\"result\":\"ok\",\"content\":\"9:10086:1:0;2:10086:3\"}");
        // The second window starts from the saved task file.
        ConsoleWindow second([&tasks](const TempWorkDir& dir) { dir.Write(kTaskFile, tasks); });
        ResultPage results(second);
        QVERIFY(results.list);
        second.ConnectTo(after);

        // The pending number is polled again on connect, and its result becomes the only row.
        QTRY_COMPARE_WITH_TIMEOUT(results.Rows().size(), 1, 10000);
        const QString top = results.Rows()[0];
        QVERIFY2(top.startsWith(QStringLiteral("0|9|10086|2|news|100%\r\nend|")) && top.endsWith(u"|succeed"),
                 qPrintable(top));
        QCOMPARE(after.Requests()[1].body,
                 std::string("{\"event\":\"querytxsms\",\"taskid\":\"9\",\"num\":\"10086\"}"));
        // The result is on disk, and only then does the number leave the task file.
        QTRY_COMPARE_WITH_TIMEOUT(second.dir.ReadBytes(kTaskFile), QByteArray("\xFF\xFE", 2), 5000);
        // The second-last field of a row is its time.
        const QString time = top.section(u'|', -2, -2);
        // In the file the message's '|' is stored as U+0006, '%' as U+0007, and CR LF as two
        // U+007F.
        QCOMPARE(second.dir.ReadBytes(kResultFile),
                 ListFileBytes({"0|9|10086|2|" + time + "|succeed|news\x06" + "100\x07\x7f\x7f" + "end"}, u"\n"));
    }

    // The poller may be waiting on a slow gateway when the operator quits.
    void closingTheWindowMidPollEndsWithinASecond() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        // The poll's reply is held back for 10 seconds.
        server.Queue({200, "{\"result\":\"ok\",\"content\":\"1:1:1:0;1:10086:3\"}",
                      std::chrono::seconds(10), false});
        auto console = std::make_unique<ConsoleWindow>();
        console->ConnectTo(server);
        // Recording a task starts polling for it.
        console->session.Tasks().RecordTask(1, QStringLiteral("10086"), QStringLiteral("m"),
                                            SystemLocalTime);
        // The second request is the poll, now waiting on the delayed reply.
        QVERIFY(server.WaitForRequests(2, std::chrono::seconds(5)));

        QElapsedTimer closing;
        closing.start();
        console.reset();

        // Destroying the console must not wait out the 10-second reply.
        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
    }
};

QTEST_MAIN(SendSmsTest)
#include "tst_send_sms.moc"
