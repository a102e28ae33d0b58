/*
 * Tests for the two SMS box pages of the console: the received box and the sent box. Each test
 * builds a ConsoleWindow whose work directory holds box files, finds the page through BoxPage, and
 * drives it with clicks. When a test needs a connection, ConnectedConsole connects to a
 * ScriptedServer that answers queued bodies in order and records every request. Most tests run
 * once per tab through a `tab` data column. They then compare the list rows, the selection text,
 * the notifier texts, the recorded requests and the file bytes against the fixed BoxCase data.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include "console_window.h"
#include "find_controls.h"
#include "list_file_bytes.h"
#include "message_list_operator.h"
#include "app/connection_status_line.h"
#include "scripted_server.h"
#include "sms/to_send_sms.h"
#include "stall_meter.h"

namespace {

// The reply that ConnectedConsole queues for the connect itself, so the connection takes the first
// request, and every later index in `server.Requests()` starts at 1.
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
// Success reply with empty content, queued once for each delete request that should be accepted.
const std::string kAccepted = "{\"result\":\"ok\",\"content\":\"\"}";
const QString kConnectFirst = QStringLiteral("Please set \"system\" to connect the device first!");
const QString kConnected = QStringLiteral("Succeed to connect the device!");
const QString kSelectedLabel = QStringLiteral("The message you selected :");
const QString kReceivedTab = QStringLiteral("SMS Receiving Box");
const QString kSentTab = QStringLiteral("SMS Sending Box");

// What tells the two boxes apart, and the three messages each starts with.
struct BoxCase {
    // File name in the work directory, `event` value of the QueryInfo reload, and `smsbox` value
    // of a deletesms request, in that order.
    QString boxFile;
    QString queryEvent;
    QString smsBox;
    // The box file, one line per row (U+007F for each character of a line break).
    QStringList lines;
    // The rows as the list shows them, "num|phonenum|port|message body|time[|from]".
    QStringList rows;
    // The gateway's record of rows[1], in its query reply.
    std::string secondRecord;
};

// In the file the time comes before the body, while the list puts the body first; the two 0x7F
// characters of row 0 come back as "hi\r\n".
const BoxCase kReceived{
    "recvsms.txt",
    "queryrxsms",
    "r",
    {"0|10086|3|2012-12-25 17:00:00|hi\x7f\x7f", "1|10010|4|2012-12-24 09:30:00|second",
     "2|+8613800|1|2012-12-23 08:00:00|third"},
    {"0|10086|3|hi\r\n|2012-12-25 17:00:00", "1|10010|4|second|2012-12-24 09:30:00",
     "2|+8613800|1|third|2012-12-23 08:00:00"},
    "20121224093000:4:10010:second",
};

// Sent lines carry a sixth field that becomes the "from" column; its record in secondRecord has
// one more field, "0", than the received one, and the delete test expects it to show as WEB.
const BoxCase kSent{
    "recvsms_Tx.txt",
    "querysxsms",
    "s",
    {"0|10086|3|2012-12-25 17:00:00|hi\x7f\x7f|EMAIL", "1|10010|4|2012-12-24 09:30:00|second|WEB",
     "2|+8613800|1|2012-12-23 08:00:00|third|---"},
    {"0|10086|3|hi\r\n|2012-12-25 17:00:00|EMAIL", "1|10010|4|second|2012-12-24 09:30:00|WEB",
     "2|+8613800|1|third|2012-12-23 08:00:00|---"},
    "20121224093000:4:10010:0:second",
};

// Any tab other than kSentTab, including a misspelled one, maps to the received case.
const BoxCase& Box(const QString& tab) {
    return tab == kSentTab ? kSent : kReceived;
}

// Both files are written for every console, whichever tab the test opens, with CRLF between lines.
void WriteBothBoxes(const TempWorkDir& dir) {
    for (const BoxCase* box : {&kReceived, &kSent}) dir.Write(box->boxFile, ListFileBytes(box->lines, u"\r\n"));
}

// The page under the console's tab `tab`, brought to the front and used as the
// operator uses it.
struct BoxPage {
    // If ShowPage finds no page, the constructor stops with list and selection still null, and
    // IsComplete turns false; tests check it before they dereference anything.
    BoxPage(ConsoleWindow& console, const QString& tab) : console(console) {
        page = console.ShowPage(tab);
        if (!page) return;
        list = page->findChild<QTableView*>();
        selection = ControlLabelled<QPlainTextEdit>(*page, kSelectedLabel);
    }

    // True only when the page, its first QTableView and the edit labelled kSelectedLabel were all
    // found.
    bool IsComplete() const { return page && list && selection; }

    // Clicks the button and waits for the exchanges it started.
    void Press(const QString& caption) {
        ClickButton(*page, caption);
        // Waiting here lets the scripted replies land before the caller asserts on rows, requests
        // or notifier texts.
        console.WaitForExchanges();
    }

    ConsoleWindow& console;
    QWidget* page = nullptr;
    QTableView* list = nullptr;
    QPlainTextEdit* selection = nullptr;
};

// A console with both boxes filled, connected to `server`.
struct ConnectedConsole {
    // The `console` member is built first, so the box files already exist when the connect reply
    // is queued and consumed; the notifier then holds kConnected, which later checks expect as its
    // only text.
    explicit ConnectedConsole(ScriptedServer& server) {
        server.QueueBody(kFourPorts);
        console.ConnectTo(server);
    }
    // Declared without a constructor argument of its own: every ConnectedConsole starts from the
    // same two box files.
    ConsoleWindow console{WriteBothBoxes};
};

// Shared `_data` body for tests that only vary by tab, giving the rows "received" and "sent".
void AddBoxRows() {
    QTest::addColumn<QString>("tab");
    QTest::newRow("received") << kReceivedTab;
    QTest::newRow("sent") << kSentTab;
}

}  // namespace

class SmsBoxPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test function, so the HTTP transport exists for all connects.
    void initTestCase() { InitHttpTransport(); }

    void showsItsBoxFile_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("received") << kReceivedTab
                                  << QStringList{"num", "phonenum", "port", "message body", "time"};
        QTest::newRow("sent") << kSentTab << QStringList{"num",          "phonenum", "port",
                                                         "message body", "time",     "from"};
    }
    // Runs without a connection: reading the box file at start needs no server.
    void showsItsBoxFile() {
        QFETCH(QString, tab);
        QFETCH(QStringList, headers);
        ConsoleWindow console(WriteBothBoxes);
        BoxPage box(console, tab);
        QVERIFY(box.IsComplete());

        QCOMPARE(ListRows(*box.list), Box(tab).rows);
        QStringList shownHeaders;
        for (int column = 0; column < box.list->model()->columnCount(); ++column)
            shownHeaders << box.list->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(shownHeaders, headers);
        // Also checks the row selection behaviour, the fixed row height, and that the selection
        // edit is read-only.
        QCOMPARE(box.list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(box.list->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QVERIFY(box.selection->isReadOnly());
        // An empty notifier shows the file loaded without a complaint.
        QCOMPARE(console.notifier.texts, QStringList());
    }

    void anUnreadableBoxFileIsReportedAtStart_data() { AddBoxRows(); }
    // A directory created under the box file's name makes that file unreadable, and both tabs
    // report the same "Init RecvSMS failed!" text.
    void anUnreadableBoxFileIsReportedAtStart() {
        QFETCH(QString, tab);
        ConsoleWindow console(
            [&](const TempWorkDir& dir) { QVERIFY(dir.Dir().mkdir(Box(tab).boxFile)); });
        BoxPage box(console, tab);
        QVERIFY(box.IsComplete());

        QCOMPARE(console.notifier.texts, QStringList{"Init RecvSMS failed!"});
        QCOMPARE(ListRows(*box.list), QStringList());
    }

    void aClickShowsTheSelection_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("row");  // -1: below the rows, with none selected
        QTest::addColumn<QString>("text");
        QTest::newRow("received row")
            << kReceivedTab << 1
            << "Recv SMS from 10010 \nPort: 4   2012-12-24 09:30:00   \nsecond";
        // The sent box says "Recv" too, and leaves the channel out.
        QTest::newRow("sent row") << kSentTab << 0
                                  << "Recv SMS from 10086 \nPort: 3   2012-12-25 17:00:00   \nhi\n";
        // With nothing selected, every field of the template is empty and only the literal spacing
        // remains: "Recv SMS from " plus a space, then "Port:" followed by three spaces, an empty
        // time and three more spaces.
        QTest::newRow("below the rows") << kReceivedTab << -1 << "Recv SMS from  \nPort:       \n";
    }
    // The selection edit starts empty and is filled only by clicking a row (or the empty area
    // below the rows).
    void aClickShowsTheSelection() {
        QFETCH(QString, tab);
        QFETCH(int, row);
        QFETCH(QString, text);
        ConsoleWindow console(WriteBothBoxes);
        BoxPage box(console, tab);
        QVERIFY(box.IsComplete());
        QCOMPARE(box.selection->toPlainText(), QString());

        if (row < 0) {
            ClickBelowTheRows(*box.list);
        } else {
            ClickRow(*box.list, row);
        }

        QCOMPARE(box.selection->toPlainText(), text);
    }

    void recvPutsTheNewMessagesOnTop_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<std::string>("content");
        QTest::addColumn<QStringList>("newRows");
        // The leading "x;" segment adds no row, and the colon inside "a:b" survives, so the body
        // is everything after the fixed fields. The reply's 11:00 record lands on row 0 above the
        // 10:00 one.
        QTest::newRow("received")
            << kReceivedTab
            << std::string("x;20121226100000:2:13900:new one|E;20121226110000:1:13911:a:b|E")
            << QStringList{"0|13911|1|a:b|2012-12-26 11:00:00",
                           "1|13900|2|new one|2012-12-26 10:00:00"};
        // Here the extra field decides the "from" column: 1 shows as EMAIL and 2 as API.
        QTest::newRow("sent")
            << kSentTab
            << std::string("x;20121226100000:2:13900:2:new one|E;20121226110000:1:13911:1:a:b|E")
            << QStringList{"0|13911|1|a:b|2012-12-26 11:00:00|EMAIL",
                           "1|13900|2|new one|2012-12-26 10:00:00|API"};
    }
    // The query reply is queued after the connect reply, so it answers the QueryInfo that "recv"
    // sends.
    void recvPutsTheNewMessagesOnTop() {
        QFETCH(QString, tab);
        QFETCH(std::string, content);
        QFETCH(QStringList, newRows);
        ScriptedServer server;
        ConnectedConsole connected(server);
        server.QueueBody("{\"result\":\"ok\",\"content\":\"" + content + "\"}");
        BoxPage box(connected.console, tab);
        QVERIFY(box.IsComplete());

        box.Press(QStringLiteral("recv"));

        QStringList oldRows;
        for (const QString& row : Box(tab).rows)
            oldRows << QString::number(newRows.size() + oldRows.size()) + row.mid(1);
        QCOMPARE(ListRows(*box.list), newRows + oldRows);
        const std::vector<RecordedRequest> requests = server.Requests();
        // One connect plus one query; the fetch asks from "00000000000000", the earliest possible
        // time.
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1].path, std::string("/API/QueryInfo"));
        QCOMPARE(QString::fromStdString(requests[1].body),
                 "{\"event\":\"" + Box(tab).queryEvent + "\",\"begintime\":\"00000000000000\"}");
        QCOMPARE(connected.console.notifier.texts, QStringList{kConnected});
    }

    // The fetch waits off the window's thread: the window keeps answering,
    // says what waits, and "recv" is pressed once until the answer is in.
    void recvWaitsWithoutFreezingTheWindow_data() { AddBoxRows(); }
    void recvWaitsWithoutFreezingTheWindow() {
        QFETCH(QString, tab);
        ScriptedServer server;
        ConnectedConsole connected(server);
        // Sent records carry the extra field before the body, as in kSent.secondRecord.
        const std::string record = tab == kReceivedTab ? "20121226110000:1:13911:new" : "20121226110000:1:13911:1:new";
        // The reply is held back 2 seconds, long enough to check the disabled button and the
        // status line while the fetch is still waiting.
        server.Queue({200, "{\"result\":\"ok\",\"content\":\"x;" + record + "|E\"}", std::chrono::seconds(2), false});
        BoxPage box(connected.console, tab);
        QVERIFY(box.IsComplete());
        QPushButton* recv = ButtonNamed(*box.page, QStringLiteral("recv"));
        QVERIFY(recv);
        const int rowsBefore = box.list->model()->rowCount();
        auto* statusLine = connected.console.window.findChild<ConnectionStatusLine*>();
        QVERIFY(statusLine);
        auto* status = statusLine->findChild<QLabel*>();

        ClickButton(*box.page, QStringLiteral("recv"));

        QVERIFY(!recv->isEnabled());
        ClickButton(*box.page, QStringLiteral("recv"));  // disabled: starts nothing
        const QString waiting = tab == kReceivedTab ? QStringLiteral("Receiving SMS\u2026 ")
                                                    : QStringLiteral("Fetching the sent SMS\u2026 ");
        QTRY_VERIFY2(status->text().startsWith(waiting), qPrintable(status->text()));
        // StallMeter records the longest gap in the window's event handling while WaitForExchanges
        // runs; it has to stay under kLongestStallMs despite the 2-second reply.
        StallMeter meter;
        connected.console.WaitForExchanges();

        QVERIFY2(meter.longestMs < kLongestStallMs, qPrintable(QString::number(meter.longestMs)));
        QVERIFY(recv->isEnabled());
        // Exactly one row is added, from the single record in the delayed reply.
        QCOMPARE(box.list->model()->rowCount(), rowsBefore + 1);
        QCOMPARE(server.Requests().size(), size_t(2));
        QCOMPARE(connected.console.notifier.texts, QStringList{kConnected});
    }

    void deleteRemovesTheTickedMessagesAndReloads_data() { AddBoxRows(); }
    // Rows 0 and 2 are ticked and row 1 is clicked, so the test can show that delete acts on
    // ticked rows, not on the selected one.
    void deleteRemovesTheTickedMessagesAndReloads() {
        QFETCH(QString, tab);
        const BoxCase& kind = Box(tab);
        ScriptedServer server;
        ConnectedConsole connected(server);
        server.QueueBody(kAccepted);
        server.QueueBody(kAccepted);
        // The gateway keeps the message that was not ticked.
        server.QueueBody("{\"result\":\"ok\",\"content\":\";" + kind.secondRecord + "|E\"}");
        BoxPage box(connected.console, tab);
        QVERIFY(box.IsComplete());
        // The replies are queued in order: one kAccepted for each ticked row, then the reload
        // reply, whose empty leading segment before ";" adds no row.
        TickRow(*box.list, 0);
        TickRow(*box.list, 2);
        ClickRow(*box.list, 1);
        QVERIFY(!box.selection->toPlainText().isEmpty());

        box.Press(QStringLiteral("delete"));

        const std::vector<RecordedRequest> requests = server.Requests();
        QCOMPARE(requests.size(), size_t(4));
        // Builds the expected deletesms body. The row's time "2012-12-25 17:00:00" becomes
        // "20121225170000" and is sent as both begintime and endtime, with the box letter from
        // BoxCase.
        const auto deleted = [&](const QString& port, const QString& number, const QString& time) {
            return QStringLiteral(
                       "{\"event\":\"deletesms\",\"port\":\"%1\",\"phonenum\":\"%2\","
                       "\"begintime\":\"%3\",\"endtime\":\"%3\",\"smsbox\":\"%4\","
                       "\"clear\":\"1\"}")
                .arg(port, number, time, kind.smsBox);
        };
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        // The deletes go out in list order: row 0 first, then row 2.
        QCOMPARE(QString::fromStdString(requests[1].body), deleted("3", "10086", "20121225170000"));
        QCOMPARE(requests[2].path, std::string("/API/TaskHandle"));
        QCOMPARE(QString::fromStdString(requests[2].body),
                 deleted("1", "+8613800", "20121223080000"));
        // After the last delete the page reloads the whole box with the same QueryInfo body that
        // "recv" sends.
        QCOMPARE(requests[3].path, std::string("/API/QueryInfo"));
        QCOMPARE(QString::fromStdString(requests[3].body),
                 "{\"event\":\"" + kind.queryEvent + "\",\"begintime\":\"00000000000000\"}");
        // The list now mirrors only the reload: the gateway's record of row 1, renumbered to 0.
        // The selection is cleared as well.
        QCOMPARE(ListRows(*box.list), QStringList{"0" + kind.rows[1].mid(1)});
        QCOMPARE(box.selection->toPlainText(), QString());
        QCOMPARE(connected.console.notifier.texts, QStringList{kConnected});
    }

    // The gateway refuses the first delete: the list and the message shown stay.
    void aRefusedDeleteKeepsTheListAndTheSelection() {
        ScriptedServer server;
        ConnectedConsole connected(server);
        // Only this one reply is queued; a result other than "ok" is reported as "Decode error!".
        server.QueueBody("{\"result\":\"error\"}");
        BoxPage box(connected.console, kReceivedTab);
        QVERIFY(box.IsComplete());
        TickRow(*box.list, 0);
        TickRow(*box.list, 1);
        ClickRow(*box.list, 2);
        const QString shown = box.selection->toPlainText();

        box.Press(QStringLiteral("delete"));

        // Two requests, the connect and the first delete: the second ticked row is never sent and
        // no reload follows.
        QCOMPARE(server.Requests().size(), size_t(2));
        QCOMPARE(connected.console.notifier.texts, QStringList({kConnected, "Decode error!"}));
        QCOMPARE(ListRows(*box.list), kReceived.rows);
        QCOMPARE(box.selection->toPlainText(), shown);
        // The box file keeps its original bytes, so the refusal touched neither the list nor the
        // file.
        QCOMPARE(connected.console.dir.ReadBytes(kReceived.boxFile), ListFileBytes(kReceived.lines, u"\r\n"));
    }

    void emptyClearsTheListAndTheSelection_data() { AddBoxRows(); }
    void emptyClearsTheListAndTheSelection() {
        QFETCH(QString, tab);
        ScriptedServer server;
        ConnectedConsole connected(server);
        BoxPage box(connected.console, tab);
        QVERIFY(box.IsComplete());
        ClickRow(*box.list, 0);

        // "empty" needs the connection check to pass, but it sends nothing to the server: only the
        // connect request is recorded.
        box.Press(QStringLiteral("empty"));

        QCOMPARE(ListRows(*box.list), QStringList());
        QCOMPARE(box.selection->toPlainText(), QString());
        // The file is read only after WaitForFiles returns. What remains is just the two bytes FF
        // FE, with no rows.
        connected.console.WaitForFiles();
        QCOMPARE(connected.console.dir.ReadBytes(Box(tab).boxFile), QByteArray("\xFF\xFE", 2));
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void forwardAndReplyFillTheComposeDialog_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");  // -1: none selected
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("message");
        // Forward copies the body with its trailing line break dropped ("hi\r\n" gives "hi") and
        // leaves the numbers empty; reply copies the phone number and leaves the message empty.
        QTest::newRow("forward, line break dropped") << kReceivedTab << "forward" << 0 << ""
                                                     << "hi";
        QTest::newRow("forward from the sent box") << kSentTab << "forward" << 1 << ""
                                                   << "second";
        QTest::newRow("forward, none selected") << kReceivedTab << "forward" << -1 << ""
                                                << "";
        QTest::newRow("reply") << kReceivedTab << "reply" << 1 << "10010"
                               << "";
        QTest::newRow("reply from the sent box") << kSentTab << "reply" << 2 << "+8613800"
                                                 << "";
        QTest::newRow("reply, none selected") << kSentTab << "reply" << -1 << ""
                                              << "";
    }
    void forwardAndReplyFillTheComposeDialog() {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QString, numbers);
        QFETCH(QString, message);
        ScriptedServer server;
        ConnectedConsole connected(server);
        BoxPage box(connected.console, tab);
        QVERIFY(box.IsComplete());
        if (row >= 0) ClickRow(*box.list, row);
        // This placeholder stays if no ToSendSMS dialog opens, so the comparison fails and shows
        // it.
        QString shownNumbers = QStringLiteral("no compose dialog");
        QString shownMessage;
        // The handler runs when the page opens its dialog; any dialog that is not a ToSendSMS is
        // ignored.
        connected.console.dialogs.Queue([&](QDialog& dialog) {
            auto* compose = qobject_cast<ToSendSMS*>(&dialog);
            if (!compose) return;
            shownNumbers = compose->NumbersText();
            shownMessage = compose->MessageText();
        });

        box.Press(button);

        QCOMPARE(shownNumbers, numbers);
        QCOMPARE(shownMessage, message);
        // Neither button changes the list or contacts the server beyond the connect.
        QCOMPARE(ListRows(*box.list), Box(tab).rows);
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void buttonsNeedAConnection_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("caption");
        for (const QString& tab : {kReceivedTab, kSentTab}) {
            for (const char* caption : {"empty", "delete", "forward", "reply", "recv"}) {
                // Row names such as "SMS Receiving Box, empty"; ten rows in all, covering every
                // button on both tabs.
                QTest::addRow("%s, %s", qPrintable(tab), caption) << tab << QString(caption);
            }
        }
    }
    // No ConnectTo here, so every button meets the missing connection.
    void buttonsNeedAConnection() {
        QFETCH(QString, tab);
        QFETCH(QString, caption);
        ConsoleWindow console(WriteBothBoxes);
        BoxPage box(console, tab);
        QVERIFY(box.IsComplete());
        TickRow(*box.list, 0);
        ClickRow(*box.list, 1);
        const QString shown = box.selection->toPlainText();

        box.Press(caption);

        // A refused button shows only kConnectFirst, opens no dialog, and leaves the list, the
        // selection and the file bytes as they were.
        QCOMPARE(console.notifier.texts, QStringList{kConnectFirst});
        QCOMPARE(console.dialogs.Captions(), QStringList());
        QCOMPARE(ListRows(*box.list), Box(tab).rows);
        QCOMPARE(box.selection->toPlainText(), shown);
        QCOMPARE(console.dir.ReadBytes(Box(tab).boxFile), ListFileBytes(Box(tab).lines, u"\r\n"));
    }
};

QTEST_MAIN(SmsBoxPageTest)
#include "tst_sms_box_page.moc"
