/*
 * Drives the console window's message list pages through filtering, ticking, receiving and
 * deleting, exporting, row tones, cut-short cells with tooltips, column fitting and keyboard
 * focus. The list files come from a temporary work directory filled by WriteBoxes, and where the
 * gateway takes part, a ScriptedServer answers with the bodies queued on it. ListPage finds a
 * tab's table, filter field and selection box. The helpers render a cell through its delegate,
 * raise a tooltip, drive the context menu and measure contrast. Each test builds a fresh
 * ConsoleWindow, so nothing carries over between data rows.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolTip>
#include <QtTest>
#include <cmath>

#include "console_window.h"
#include "find_controls.h"
#include "list_file_bytes.h"
#include "message_list_operator.h"
#include "scripted_server.h"
#include "sms/message_cell_delegate.h"

namespace {

const QString kFilterLabel = QStringLiteral("filter :");
const QString kResultTab = QStringLiteral("SMS Send Result");
const QString kReceivedTab = QStringLiteral("SMS Receiving Box");
const QString kSentTab = QStringLiteral("SMS Sending Box");
const QString kUssdTab = QStringLiteral("USSD Box");
const QString kPortsLabel = QStringLiteral("ports info \uFF1A");
// A reply body with result ok and empty content, queued once for each delete request the gateway
// must accept.
const std::string kAccepted = "{\"result\":\"ok\",\"content\":\"\"}";

// The received box: a body of two lines holding a comma and quotes, then
// three plain messages (U+007F for each character of a line break).
const QStringList kReceivedLines{"0|10086|3|2012-12-25 17:00:00|say \"hi\", then\x7f\x7f" "bye",
                                 "1|10010|4|2012-12-24 09:30:00|second",
                                 "2|10011|1|2012-12-23 08:00:00|third",
                                 "3|+8613800|2|2012-12-22 07:00:00|fourth"};
// As the list shows them, "num|phonenum|port|message body|time".
const QStringList kReceivedRows{"0|10086|3|say \"hi\", then\r\nbye|2012-12-25 17:00:00",
                                "1|10010|4|second|2012-12-24 09:30:00",
                                "2|10011|1|third|2012-12-23 08:00:00",
                                "3|+8613800|2|fourth|2012-12-22 07:00:00"};

// Two results, the second one failed.
const QStringList kResultLines{"0|7|10086|1|2024-05-06 07:08:09|succeed|hello",
                               "1|7|10010|2|2024-05-06 07:08:09|failed|bye"};

// Passed to ConsoleWindow as its setup step. The received box is written with CRLF line endings
// and the results box with LF, so both endings get read.
void WriteBoxes(const TempWorkDir& dir) {
    dir.Write(QStringLiteral("recvsms.txt"), ListFileBytes(kReceivedLines, QStringLiteral("\r\n")));
    dir.Write(QStringLiteral("sendsms.txt"), ListFileBytes(kResultLines, QStringLiteral("\n")));
}

// The list of the page under the console's tab `tab`, brought to the front,
// with its filter field.
struct ListPage {
    // If the page is not found, every pointer stays null and IsComplete() reports false; each test
    // checks that before touching a member.
    ListPage(ConsoleWindow& console, const QString& tab) {
        page = console.ShowPage(tab);
        if (!page) return;
        list = page->findChild<QTableView*>();
        filter = ControlLabelled<QLineEdit>(*page, kFilterLabel);
        selection = ControlLabelled<QPlainTextEdit>(*page, QStringLiteral("The message you selected :"));
    }

    // The page is usable only when all four widgets were found.
    bool IsComplete() const { return page && list && filter && selection; }

    // The notes the operator reads beside the filter field.
    QStringList Notes() const {
        // Labels that have a buddy are captions of controls and are skipped, as are hidden ones,
        // so only the notes shown at that moment are collected.
        QStringList notes;
        for (const QLabel* label : filter->parentWidget()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->buddy()) notes << label->text();
        }
        return notes;
    }

    // Selects all and erases it with keystrokes, so the filter changes through the same typing
    // path that keyClicks uses.
    void ClearFilter() {
        QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(filter, Qt::Key_Backspace);
    }

    QList<int> TickedLines() const {
        QList<int> ticked;
        // The view's model is read, so `line` counts the rows currently shown rather than rows of
        // the file.
        const QAbstractItemModel& shown = *list->model();
        for (int line = 0; line < shown.rowCount(); ++line) {
            if (shown.index(line, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked) ticked << line;
        }
        return ticked;
    }

    QWidget* page = nullptr;
    QTableView* list = nullptr;
    QLineEdit* filter = nullptr;
    QPlainTextEdit* selection = nullptr;
};

// A cell of `list` as its delegate draws it.
QStyleOptionViewItem Drawn(const QTableView& list, int line, int column) {
    // Builds the option the delegate would paint with, so `text` is what the cell shows and the
    // palette carries its tone. With any other delegate, only the view's defaults are filled in.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    const QModelIndex cell = list.model()->index(line, column);
    option.rect = list.visualRect(cell);
    auto* delegate = dynamic_cast<MessageCellDelegate*>(list.itemDelegateForIndex(cell));
    if (delegate) delegate->initStyleOption(&option, cell);
    return option;
}

// The tooltip the operator gets resting the mouse on a cell, or an empty text.
QString ToolTipOf(QTableView& list, int line, int column) {
    // A tooltip goes a moment after it is told to.
    QToolTip::hideText();
    // A tooltip left over from an earlier call would be read as this cell's, so the wait gives the
    // hide time to take effect. If the old tip stays, a text that no expected value matches is
    // returned.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("a tooltip stays");
    const QPoint at = list.visualRect(list.model()->index(line, column)).center();
    // Sends the help event a resting mouse would give the viewport. The send is synchronous, so
    // the tooltip state is read straight after it.
    QHelpEvent rest(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Right-clicks the list (QTest's click reaches the list itself, so the
// context menu event the window would make of it is sent too) and clicks the
// entry of its context menu.
void ChooseFromContextMenu(QTableView& list, const QString& entry) {
    // Aims at the centre of row 0, column 1, so the click lands on a cell of the first shown row.
    const QPoint at = list.visualRect(list.model()->index(0, 1)).center();
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &rightClick);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction* action : menu->actions()) {
        // mouseClick returns void, so returning its call clicks the entry and leaves the loop in
        // one step.
        if (action->text() == entry)
            return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QFAIL(qPrintable(entry));
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each sRGB channel is linearised, then weighted. The ratio runs from 1 to
    // 21; for black on white it is (1 + 0.05) / (0 + 0.05) = 21.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
    // Only Base, Window and Text are set. For example, Base 0x1E has a luminance of about 0.013
    // and Text 0xE0 about 0.745, giving plain text a contrast of about (0.795) / (0.063) ≈ 12.6.
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    return dark;
}

}  // namespace

class MessageListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void typingFiltersAndTellsTheTickedRowsItHides_data() {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("note");
        // The ticked numbers are lines of the list as filtered by "10".
        QTest::newRow("one ticked row") << QList<int>{0} << "1 ticked row hidden";
        QTest::newRow("two ticked rows") << QList<int>{0, 2} << "2 ticked rows hidden";
    }
    void typingFiltersAndTellsTheTickedRowsItHides() {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, note);
        ConsoleWindow console(WriteBoxes);
        ListPage box(console, kReceivedTab);
        QVERIFY(box.IsComplete());
        QAbstractItemModelTester tester(box.list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Every row holds a "1"; "10" leaves out +8613800.
        QTest::keyClicks(box.filter, QStringLiteral("10"));
        QCOMPARE(ListRows(*box.list), kReceivedRows.mid(0, 3));
        for (const int line : ticked) TickRow(*box.list, line);
        QCOMPARE(box.TickedLines(), ticked);
        // While every ticked row is still visible, no note appears.
        QCOMPARE(box.Notes(), QStringList());

        // "10010" shows that number alone.
        QTest::keyClicks(box.filter, QStringLiteral("010"));
        // The "010" is appended to the field, so the filter is now "10010". Row 1 is left, and the
        // note counts the ticked rows now hidden, in singular or plural.
        QCOMPARE(ListRows(*box.list), QStringList({kReceivedRows[1]}));
        QCOMPARE(box.Notes(), QStringList{note});

        box.ClearFilter();
        QCOMPARE(ListRows(*box.list), kReceivedRows);
        // Clearing the filter brings back every row with its tick kept.
        QCOMPARE(box.TickedLines(), ticked);
        QCOMPARE(box.Notes(), QStringList());
    }

    void aFilteredBoxTakesInNewRowsAndDeletesHiddenTickedOnes() {
        ScriptedServer server;
        // The first body answers the connect, reporting four ports.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}");
        ConsoleWindow console(WriteBoxes);
        console.ConnectTo(server);
        ListPage box(console, kReceivedTab);
        QVERIFY(box.IsComplete());
        QAbstractItemModelTester tester(box.list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Ticks the 10086 message, which "139" then hides, leaving the list empty and one ticked
        // row out of sight.
        TickRow(*box.list, 0);
        QTest::keyClicks(box.filter, QStringLiteral("139"));
        QCOMPARE(ListRows(*box.list), QStringList());
        QCOMPARE(box.Notes(), QStringList{"1 ticked row hidden"});

        // Two new messages, the second of them on top: only the one holding "139" shows.
        server.QueueBody(
            "{\"result\":\"ok\",\"content\":\"x;20121226110000:1:13911:new|E;20121226120000:2:10000:other|E\"}");
        // The received message for 13911 lands as num 1 because the other new message sits on top
        // as 0. The filter keeps applying to rows taken in.
        ClickButton(*box.page, QStringLiteral("recv"));
        console.WaitForExchanges();
        QCOMPARE(ListRows(*box.list), QStringList{"1|13911|1|new|2012-12-26 11:00:00"});
        QCOMPARE(box.Notes(), QStringList{"1 ticked row hidden"});

        // The hidden ticked row is deleted too, and the reload shows what the gateway kept.
        TickRow(*box.list, 0);
        // The visible row is now ticked as well; the note still counts only the hidden 10086 row.
        QCOMPARE(box.Notes(), QStringList{"1 ticked row hidden"});
        server.QueueBody(kAccepted);
        // Two acceptances, one for each ticked row, then the body of the reload that follows the
        // deletes.
        server.QueueBody(kAccepted);
        server.QueueBody("{\"result\":\"ok\",\"content\":\"x;20121226110000:1:13911:new|E\"}");
        ClickButton(*box.page, QStringLiteral("delete"));
        console.WaitForExchanges();
        const std::vector<RecordedRequest> requests = server.Requests();
        // Five requests: connect, recv, the two deletes with the visible row's first, then the
        // reload.
        QCOMPARE(requests.size(), size_t(5));
        QVERIFY(QString::fromStdString(requests[2].body).contains(u"\"phonenum\":\"13911\""));
        QVERIFY(QString::fromStdString(requests[3].body).contains(u"\"phonenum\":\"10086\""));
        // The reload replaces the list with what the gateway returned, renumbering the kept
        // message as 0, and with no ticked row left the note goes.
        QCOMPARE(ListRows(*box.list), QStringList{"0|13911|1|new|2012-12-26 11:00:00"});
        QCOMPARE(box.Notes(), QStringList());
    }

    void exportWritesTheRowsShown_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("chooseJson");  // in the dialog's file type box
        QTest::addColumn<QString>("typed");    // null: the dialog is closed
        QTest::addColumn<QString>("written");  // null: nothing is
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");     // the start of what the operator is told

        // CSV with CRLF lines and a header. The two-line body is quoted with its inner quotes
        // doubled, time comes before message, and "10" drops the fourth row.
        QTest::newRow("csv") << kReceivedTab << "10" << false << "export.csv" << "export.csv"
                             << QByteArray("num,phonenum,port,time,message\r\n"
                                           "0,10086,3,2012-12-25 17:00:00,\"say \"\"hi\"\", then\r\nbye\"\r\n"
                                           "1,10010,4,2012-12-24 09:30:00,second\r\n"
                                           "2,10011,1,2012-12-23 08:00:00,third\r\n")
                             << QString();
        // "say" keeps only the first row. The typed name has no extension and gets .json from the
        // chosen type, with the line break escaped as \r\n.
        QTest::newRow("json as the type chosen")
            << kReceivedTab << "say" << true << "export" << "export.json"
            << QByteArray("[{\"num\":0,\"phonenum\":\"10086\",\"port\":\"3\",\"time\":\"2012-12-25 17:00:00\","
                          "\"message\":\"say \\\"hi\\\", then\\r\\nbye\"}]\n")
            << QString();
        // The result export has no num column, and "fail" keeps only the failed row.
        QTest::newRow("send results")
            << kResultTab << "fail" << false << "results.csv" << "results.csv"
            << QByteArray("taskid,phonenum,port,time,state,message\r\n"
                          "7,10010,2,2024-05-06 07:08:09,failed,bye\r\n")
            << QString();
        QTest::newRow("cancelled") << kReceivedTab << "" << false << QString() << QString() << QByteArray()
                                   << QString();
        // The missing folder means nothing is written. %1 is filled with the work directory path,
        // and the notification must go on past that start.
        QTest::newRow("no such folder") << kReceivedTab << "" << false << "missing/export.csv" << QString()
                                        << QByteArray() << "Could not export to %1/missing/export.csv: ";
    }
    void exportWritesTheRowsShown() {
        QFETCH(QString, tab);
        QFETCH(QString, filter);
        QFETCH(bool, chooseJson);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        ConsoleWindow console(WriteBoxes);
        ListPage lists(console, tab);
        QVERIFY(lists.IsComplete());
        QTest::keyClicks(lists.filter, filter);
        // WriteBoxes' files already exist, so they are subtracted below to leave only a file the
        // export added.
        const QStringList filesBefore = console.dir.Dir().entryList(QDir::Files);
        if (!typed.isNull()) {
            console.dialogs.Queue([&](QDialog& dialog) {
                auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types);
                QCOMPARE(types->count(), 2);
                QCOMPARE(types->itemText(0), QStringLiteral("CSV (*.csv)"));
                QCOMPARE(types->itemText(1), QStringLiteral("JSON (*.json)"));
                // One Down press moves the type box from its first item, CSV, to JSON.
                if (chooseJson) QTest::keyClick(types, Qt::Key_Down);
                QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), typed);
                ClickButton(dialog, QStringLiteral("&Save"));
            });
        }

        ChooseFromContextMenu(*lists.list, QStringLiteral("Export\u2026"));

        // Only the save dialog, captioned Export, is shown in every row, including the failing
        // one, whose message goes to the notifier.
        QCOMPARE(console.dialogs.Captions(), QStringList{"Export"});
        QStringList added = console.dir.Dir().entryList(QDir::Files);
        for (const QString& file : filesBefore) added.removeOne(file);
        QCOMPARE(added, written.isNull() ? QStringList() : QStringList{written});
        if (!written.isNull()) QCOMPARE(console.dir.ReadBytes(written), bytes);
        if (told.isNull()) {
            QCOMPARE(console.notifier.texts, QStringList());
        } else {
            QCOMPARE(console.notifier.texts.size(), 1);
            const QString start = told.arg(console.dir.Dir().path());
            QVERIFY2(console.notifier.texts[0].startsWith(start), qPrintable(console.notifier.texts[0]));
            // Something must follow the start, such as the reason the file could not be written.
            QVERIFY(console.notifier.texts[0].size() > start.size());
        }
    }

    void tonesStandOutOnLightAndDarkLists_data() {
        QTest::addColumn<QString>("list");  // a page's tab, or the port list's label
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("dark");
        const QList<int> everyResultColumn{0, 1, 2, 3, 4, 5, 6};
        for (const bool dark : {false, true}) {
            const char* palette = dark ? "dark" : "light";
            QTest::addRow("succeeded result, %s", palette)
                << kResultTab << 0 << everyResultColumn << int(RowTone::Plain) << dark;
            QTest::addRow("failed result, %s", palette)
                << kResultTab << 1 << everyResultColumn << int(RowTone::Alarm) << dark;
            // On the port list, line n is port n + 1; only the state column is tinted, while the
            // number column stays plain, as the last row below checks.
            QTest::addRow("idle port, %s", palette) << kPortsLabel << 0 << QList<int>{0, 1} << int(RowTone::Plain)
                                                    << dark;
            QTest::addRow("unusable port, %s", palette)
                << kPortsLabel << 1 << QList<int>{1} << int(RowTone::Alarm) << dark;
            QTest::addRow("Need PIN port, %s", palette)
                << kPortsLabel << 2 << QList<int>{1} << int(RowTone::Warning) << dark;
            QTest::addRow("Need PUK port, %s", palette)
                << kPortsLabel << 3 << QList<int>{1} << int(RowTone::Warning) << dark;
            QTest::addRow("port of no known state, %s", palette)
                << kPortsLabel << 4 << QList<int>{1} << int(RowTone::Muted) << dark;
            QTest::addRow("number of a Need PIN port, %s", palette)
                << kPortsLabel << 2 << QList<int>{0} << int(RowTone::Plain) << dark;
        }
    }
    void tonesStandOutOnLightAndDarkLists() {
        QFETCH(QString, list);
        QFETCH(int, line);
        QFETCH(QList<int>, columns);
        QFETCH(int, tone);
        QFETCH(bool, dark);
        ScriptedServer server;
        // Five ports; their states come back as the five rows compared on the next line.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:5;portstate:0,11,14,15,8;\"}");
        ConsoleWindow console(WriteBoxes);
        console.ConnectTo(server);
        QCOMPARE(console.PortRows(), QStringList({"1 idle", "2 unusable", "3 Need PIN", "4 Need PUK", "5 ---"}));
        QTableView* view = list == kPortsLabel ? ControlLabelled<QTableView>(console.window, kPortsLabel)
                                               : ListPage(console, list).list;
        QVERIFY(view);
        // Set on the view only. Base and plain text are read afterwards, so every check below uses
        // the palette in force.
        if (dark) view->setPalette(DarkPalette());
        const QColor base = view->palette().color(QPalette::Base);
        const QColor plain = view->palette().color(QPalette::Text);

        for (const int column : columns) {
            const QColor text = Drawn(*view, line, column).palette.color(QPalette::Text);
            const QByteArray shown = QByteArray::number(column) + ": " + text.name().toLatin1();
            // 4.5 : 1 is the WCAG minimum contrast for normal text, required of every tone on both
            // palettes.
            QVERIFY2(Contrast(text, base) >= 4.5, shown);
            switch (RowTone(tone)) {
                case RowTone::Plain: QCOMPARE(text, plain); break;
                case RowTone::Alarm:
                    // An achromatic colour has hue -1, which passes the hue test, but its
                    // saturation of 0 fails the second test, so only a saturated red near 0° or
                    // 360° passes.
                    QVERIFY2((text.hslHue() <= 10 || text.hslHue() >= 350) && text.hslSaturation() > 128, shown);
                    break;
                case RowTone::Warning:
                    // A saturated hue between 30° and 50°, in the orange to yellow range.
                    QVERIFY2(text.hslHue() >= 30 && text.hslHue() <= 50 && text.hslSaturation() > 128, shown);
                    break;
                case RowTone::Muted:
                    // Near-grey, with saturation under 16 of 255, and dimmer than plain text
                    // against the base while still above 4.5.
                    QVERIFY2(text.hslSaturation() < 16 && Contrast(text, base) < Contrast(plain, base), shown);
                    break;
            }
        }
    }

    void theRowActedOnIsTheOneShown_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("selected");  // how the selection box starts
        QTest::addColumn<QString>("numbers");   // in the compose dialog, if it opens
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");  // the whole list afterwards
        // Reply fills the numbers with the sender and leaves the message empty; forward does the
        // reverse; Delete opens no compose dialog, so both stay empty.
        QTest::newRow("reply") << kReceivedTab << "third" << "reply" << "Recv SMS from 10011 " << "10011" << ""
                               << kReceivedRows;
        QTest::newRow("forward") << kReceivedTab << "+86" << "forward" << "Recv SMS from +8613800 " << ""
                                 << "fourth" << kReceivedRows;
        // Afterwards the failed result is gone. The row left is shown as
        // num|taskid|phonenum|port|message|time|state.
        QTest::newRow("Delete") << kResultTab << "fail" << "Delete" << "Send SMS to 10010 " << QString()
                                << QString() << QStringList{"0|7|10086|1|hello|2024-05-06 07:08:09|succeed"};
    }
    void theRowActedOnIsTheOneShown() {
        QFETCH(QString, tab);
        QFETCH(QString, filter);
        QFETCH(QString, button);
        QFETCH(QString, selected);
        QFETCH(QString, numbers);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}");
        ConsoleWindow console(WriteBoxes);
        console.ConnectTo(server);
        ListPage lists(console, tab);
        QVERIFY(lists.IsComplete());
        QTest::keyClicks(lists.filter, filter);
        // The filter must leave exactly one row, so row 0 is the row shown and the one acted on.
        QCOMPARE(lists.list->model()->rowCount(), 1);
        ClickRow(*lists.list, 0);
        QVERIFY2(lists.selection->toPlainText().startsWith(selected), qPrintable(lists.selection->toPlainText()));
        // Index 0 takes the field labelled as phone numbers; every other edit goes to index 1.
        QString composed[2];
        console.dialogs.Queue([&](QDialog& dialog) {
            for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>())
                composed[edit == ControlLabelled<QPlainTextEdit>(dialog, QStringLiteral("phone nums :")) ? 0 : 1] =
                    edit->toPlainText();
        });

        ClickButton(*lists.page, button);

        QCOMPARE(composed[0], numbers);
        QCOMPARE(composed[1], message);
        lists.ClearFilter();
        // The filter is cleared so that the whole list is compared, not just the shown part.
        QCOMPARE(ListRows(*lists.list), rows);
    }

    void cellsShowAsMuchAsTheyCanAndTheRestAsTooltip_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");  // the column's width, or -1 as fitted
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tooltip");
        // The two-line body shows up to the line break followed by an ellipsis, and its tooltip
        // joins the lines with \n where the row holds \r\n.
        QTest::newRow("a message of two lines") << 0 << 3 << -1 << "say \"hi\", then\u2026"
                                                << "say \"hi\", then\nbye";
        QTest::newRow("a message of one line") << 1 << 3 << -1 << "second" << "";
        // At 24 px the option text is still the whole number, yet a tooltip appears, so cutting
        // for width is judged apart from the option text.
        QTest::newRow("a number cut short") << 1 << 1 << 24 << "10010" << "10010";
        QTest::newRow("a number shown whole") << 1 << 1 << -1 << "10010" << "";
    }
    void cellsShowAsMuchAsTheyCanAndTheRestAsTooltip() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QFETCH(QString, tooltip);
        ConsoleWindow console(WriteBoxes);
        ListPage box(console, kReceivedTab);
        QVERIFY(box.IsComplete());
        // -1 leaves the width as fitted.
        if (width >= 0) box.list->setColumnWidth(column, width);

        QCOMPARE(Drawn(*box.list, line, column).text, shown);
        QCOMPARE(ToolTipOf(*box.list, line, column), tooltip);
    }

    void columnsFitLongNumbersAndTheLastOneTakesTheRest() {
        // A long message on top, short numbers below it, and far down, past
        // the rows the fit looks at, a six-digit num and a 16-character number.
        const QString longMessage(300, u'm');
        QStringList lines{"0|10010|4|2012-12-24 09:30:00|" + longMessage};
        for (int line = 1; line < 999; ++line) lines << QString::number(line) + "|10010|4|2012-12-24 09:30:00|hi";
        lines << "123456|+861380013800012|32|2012-12-22 07:00:00|far down";
        ConsoleWindow console([&](const TempWorkDir& dir) {
            dir.Write(QStringLiteral("recvsms.txt"), ListFileBytes(lines, QStringLiteral("\r\n")));
        });
        ListPage box(console, kReceivedTab);
        QVERIFY(box.IsComplete());

        // A tooltip holding all 300 characters means the message cell is cut short.
        QCOMPARE(ToolTipOf(*box.list, 0, 3), longMessage);
        // The time after the message is not pushed out of sight, and the
        // columns take the whole width.
        QCOMPARE(ToolTipOf(*box.list, 0, 4), QString());
        // The time column must end within the viewport, and the header's length must equal the
        // viewport width, so the last column stretches to fill it.
        QVERIFY(box.list->columnViewportPosition(4) + box.list->columnWidth(4) <= box.list->viewport()->width());
        QCOMPARE(box.list->horizontalHeader()->length(), box.list->viewport()->width());

        // Scrolled so that row 999 is on screen and its visualRect gives a point to rest on.
        box.list->scrollToBottom();
        QCOMPARE(ListRows(*box.list).last().section(u'|', 0, 1), QStringLiteral("123456|+861380013800012"));
        // No tooltip on the far row's num and number means those columns fit them, though they lie
        // past the rows the fit looks at.
        QCOMPARE(ToolTipOf(*box.list, 999, 0), QString());
        QCOMPARE(ToolTipOf(*box.list, 999, 1), QString());
    }

    void tabLeavesEveryList_data() {
        QTest::addColumn<QString>("tab");
        for (const QString& tab : {kResultTab, kReceivedTab, kSentTab, kUssdTab})
            QTest::newRow(qPrintable(tab)) << tab;
    }
    void tabLeavesEveryList() {
        QFETCH(QString, tab);
        ConsoleWindow console(WriteBoxes);
        ListPage lists(console, tab);
        QVERIFY(lists.IsComplete());
        // Focus goes only to an active window, and it arrives through events, hence the wait and
        // QTRY below.
        console.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&console.window));

        lists.list->setFocus();
        QTRY_VERIFY(lists.list->hasFocus());
        // QTableView moves between cells on Tab by default; here Tab must leave the list for the
        // selection box.
        QTest::keyClick(lists.list, Qt::Key_Tab);
        QVERIFY(lists.selection->hasFocus());

        lists.list->setFocus();
        // Backtab goes the other way, from the list to the filter field.
        QTest::keyClick(lists.list, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(lists.filter->hasFocus());
    }
};

QTEST_MAIN(MessageListsTest)
#include "tst_message_lists.moc"
