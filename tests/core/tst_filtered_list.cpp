/*
 * Tests FilteredList, a filtered view over a list model, and ExportList, which writes the rows
 * such a view shows. FilteredBox writes kBox as the received box file into the TestConsole's
 * directory, loads it into an SmsBox and wraps it in a FilteredList. Both models sit under
 * QAbstractItemModelTester, so every change they report is checked for consistency. The cases
 * cover which columns a filter searches and how it folds case, and typing and deleting one key at
 * a time. They also cover ticks on hidden rows, new messages arriving under a filter with a row
 * selected, CSV and JSON export, and the send-result list.
 */
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include "list_file_bytes.h"
#include "lists/filtered_list.h"
#include "lists/list_roles.h"
#include "lists/list_export.h"
#include "model_rows.h"
#include "scripted_server.h"
#include "sms/box_text.h"
#include "sms/send_result_box.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"
#include "test_console.h"

namespace {

// Four messages: a number holding "12", a port 12, escaped units ("|", "%")
// and a quote and comma in a text, and Cyrillic capitals.
const QString kBox = QStringLiteral("0|+4917012345678|3|2024-05-01 12:00:00|Hello World\r\n"
                                    "1|10086|12|2024-05-01 12:00:01|Your code is 4711\r\n"
                                    "2|10010|3|2024-05-01 12:00:02|") +
                     EscapeForFile(QStringLiteral("say \"hi\", a|b 5%\r\nbye")) +
                     QStringLiteral("\r\n3|555|7|2024-05-01 12:00:03|Grüße ПРИВЕТ\r\n");

// A received box loaded from kBox, shown through a filter, both under the
// model tester.
struct FilteredBox : TestConsole {
    // Stores settings with the given address so Receive can reach a scripted server, then writes
    // and loads kBox; by default the address is empty.
    explicit FilteredBox(const QString& address = {}) {
        ConnectionSettings settings;
        settings.serverIp = address;
        session.Settings().Store(settings);
        Write(QString::fromUtf16(kReceivedBoxFileName), ListFileBytes(kBox));
        // Records whether LoadBox succeeded, so a case can check that the file was read.
        loaded = box.LoadBox();
    }
    // The numbers of the rows shown.
    QStringList Numbers() const {
        QStringList numbers;
        for (int row = 0; row < shown.rowCount(); ++row) {
            // Reads the phone number of each shown row, in view order.
            numbers << shown.index(row, SmsBox::PhoneNumColumn).data().toString();
        }
        return numbers;
    }

    // Members are built in declaration order: box first, then shown, which wraps it, and the
    // testers last, so they watch models that already exist.
    SmsBox box{session, kReceivedSmsBox};
    bool loaded = false;
    FilteredList shown{box, box};
    // Kept in an optional so a case can stop checking the source box with reset while the view's
    // tester goes on.
    std::optional<QAbstractItemModelTester> boxTester{std::in_place, &box};
    QAbstractItemModelTester shownTester{&shown};
};

// The phone numbers of kBox in file order, which is what an unfiltered view shows.
const QStringList kAllNumbers{"+4917012345678", "10086", "10010", "555"};

}  // namespace

class FilteredListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void filterShowsRowsHoldingTheText_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("nothing typed") << QString() << kAllNumbers;
        QTest::newRow("message, other case") << "hello" << QStringList{"+4917012345678"};
        // "12" matches the number +4917012345678 and port 12, but not the 12:00 in every row's
        // time, so the time column is not searched.
        QTest::newRow("number or port, never the time")
            << "12" << QStringList{"+4917012345678", "10086"};
        QTest::newRow("a number's digits") << "100" << QStringList{"10086", "10010"};
        // The bar and percent sign are stored escaped in the file but match as typed, so the
        // filter compares against the unescaped text.
        QTest::newRow("a bar and a percent sign, as typed") << "a|b 5%" << QStringList{"10010"};
        QTest::newRow("a quote") << "\"hi\"" << QStringList{"10010"};
        // Case is folded beyond ASCII: lower-case Cyrillic finds the capitals.
        QTest::newRow("Cyrillic, other case") << "привет" << QStringList{"555"};
        // "3" matches port 3 on two rows, while the row numbered 3 and the times ending in :03 do
        // not, so neither num nor time is searched.
        QTest::newRow("port, never the time") << "3" << QStringList{"+4917012345678", "10010"};
        QTest::newRow("nothing holds it") << "zzz" << QStringList();
    }
    void filterShowsRowsHoldingTheText() {
        QFETCH(QString, filter);
        QFETCH(QStringList, numbers);
        FilteredBox list;
        QVERIFY(list.loaded);

        list.shown.SetFilter(filter);

        QCOMPARE(list.Numbers(), numbers);
        // The view passes the source's header text through.
        QCOMPARE(list.shown.headerData(SmsBox::BodyColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("message body"));
    }

    // Typing on looks only at the rows shown; every step shows what the
    // whole text shows from scratch, also when keys are taken back.
    void typingAndTakingBackShowTheSameAsFromScratch() {
        FilteredBox list;
        // The keys narrow the filter, widen it back to empty, then change case, so incremental
        // filtering is compared with a fresh filter in both directions.
        const QStringList typed{"1", "10", "100", "1008", "100", "1", "", "e", "el", "ell", "Hell", "hell"};
        for (const QString& text : typed) {
            list.shown.SetFilter(text);
            // A fresh box given the whole text at once yields the expected rows for this step.
            FilteredBox fresh;
            fresh.shown.SetFilter(text);
            QCOMPARE(list.Numbers(), fresh.Numbers());
        }
    }

    void ticksBelongToRows() {
        FilteredBox list;
        QSignalSpy hidden(&list.shown, &FilteredList::HiddenTickedChanged);
        list.shown.SetFilter(QStringLiteral("100"));
        // A click on the check box of the second row shown: the row of 10010.
        QVERIFY(list.shown.setData(list.shown.index(1, SmsBox::NumColumn), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(list.box.Line(2).checked);

        list.shown.SetFilter(QStringLiteral("1008"));
        // With "1008" only 10086 shows, so the tick on 10010 is hidden and counted.
        QCOMPARE(list.shown.HiddenTicked(), 1);
        QCOMPARE(hidden.count(), 1);
        // The signal fires once and carries the new count.
        QCOMPARE(hidden.last().at(0).toInt(), 1);
        // A tick set on the source directly, on a row the filter hides, also raises the count.
        list.box.SetChecked(0, true);
        QCOMPARE(list.shown.HiddenTicked(), 2);

        list.shown.SetFilter(QString());
        // An empty filter hides nothing, so the count falls to 0 and each tick is still on its own
        // row.
        QCOMPARE(list.shown.HiddenTicked(), 0);
        QCOMPARE(list.shown.index(2, SmsBox::NumColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(list.shown.index(1, SmsBox::NumColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // New messages on top while a filter is typed: the matching ones are
    // shown, and the selected row stays selected.
    void newRowsAreFilteredAndTheSelectionStays() {
        ScriptedServer server;
        // The reply carries two new messages, from 777 and 888; only the first holds "hel".
        server.QueueBody("{\"result\":\"ok\",\"content\":\"x;20240501120100:2:777:hello again|E;"
                         "20240501120200:4:888:other|E;\"}");
        FilteredBox list(server.Address());
        // The tester takes column 0 to belong to the row; here it belongs to
        // the position, which new rows on top move.
        list.boxTester.reset();
        QItemSelectionModel selection(&list.shown);
        const auto selectedNumber = [&selection] {
            return selection.selectedRows(SmsBox::PhoneNumColumn).value(0).data().toString();
        };
        // All four messages hold an "e" (Grüße included), so view row 2 is 10010.
        list.shown.SetFilter(QStringLiteral("e"));
        selection.select(list.shown.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(selectedNumber(), QStringLiteral("10010"));

        // A narrower filter keeps the selection while the selected row still matches.
        list.shown.SetFilter(QStringLiteral("ye"));
        QCOMPARE(list.Numbers(), QStringList{"10010"});
        QCOMPARE(selectedNumber(), QStringLiteral("10010"));
        list.shown.SetFilter(QStringLiteral("co"));
        QCOMPARE(list.Numbers(), QStringList{"10086"});
        // Once the selected row is filtered out, the selection is empty.
        QVERIFY(selection.selectedRows().isEmpty());

        list.shown.SetFilter(QStringLiteral("hel"));
        selection.select(list.shown.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Receive puts the two new messages on top, which moves every old source row down by two.
        QVERIFY(list.box.Receive());

        QCOMPARE(list.box.rowCount(), 6);
        // Of the new rows only 777's "hello again" holds "hel", and it is shown above the old
        // match.
        QCOMPARE(list.Numbers(), (QStringList{"777", "+4917012345678"}));
        QCOMPARE(selectedNumber(), QStringLiteral("+4917012345678"));
        // The selection followed its row to source row 2, where the old row 0 now sits.
        QCOMPARE(list.shown.mapToSource(selection.selectedRows().value(0)).row(), 2);
        list.shown.SetFilter(QString());
        // Clearing the filter keeps the same row selected.
        QCOMPARE(selectedNumber(), QStringLiteral("+4917012345678"));
    }

    void exportWritesTheRowsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Only the two rows shown under "100" are written, each with its source num. A field
        // holding a quote, comma or line break is quoted, with its quotes doubled.
        QTest::newRow("csv") << "shown.csv"
                             << QByteArray("num,phonenum,port,time,message\r\n"
                                           "1,10086,12,2024-05-01 12:00:01,Your code is 4711\r\n"
                                           "2,10010,3,2024-05-01 12:00:02,\"say \"\"hi\"\", a|b 5%\r\nbye\"\r\n");
        // JSON is chosen by the extension whatever its case; num is written as a number, port as a
        // string.
        QTest::newRow("json, by its extension")
            << "shown.JSON"
            << QByteArray("[{\"num\":1,\"phonenum\":\"10086\",\"port\":\"12\",\"time\":\"2024-05-01 12:00:01\","
                          "\"message\":\"Your code is 4711\"},"
                          "{\"num\":2,\"phonenum\":\"10010\",\"port\":\"3\",\"time\":\"2024-05-01 12:00:02\","
                          "\"message\":\"say \\\"hi\\\", a|b 5%\\r\\nbye\"}]\n");
    }
    void exportWritesTheRowsShown() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        FilteredBox list;
        list.shown.SetFilter(QStringLiteral("100"));
        QString why;

        // ExportList reads its rows through the view, so the filter decides what is written.
        QVERIFY(ExportList(list.shown, list.box, list.dir.FilePath(name), why));

        QCOMPARE(list.dir.ReadBytes(name), bytes);
    }

    void exportThatCannotBeWrittenSaysWhy() {
        FilteredBox list;
        QString why;

        QVERIFY(!ExportList(list.shown, list.box, list.dir.FilePath(QStringLiteral("no such dir/rows.csv")), why));

        QVERIFY(!why.isEmpty());
        // A failed export explains itself in why and does not create the missing folder.
        QVERIFY(!list.dir.Exists(QStringLiteral("no such dir")));
    }

    // The send-result list: its state is searched, its failed rows stand
    // out, and its export has no num.
    void sendResultsFilterByState() {
        TestConsole console;
        console.Write(QStringLiteral("sendsms.txt"),
                      ListFileBytes(QStringLiteral("0|5|10086|2|2024-05-01 12:00:00|succeed|hi\n"
                                               "1|5|10010|2|2024-05-01 12:00:00|failed|hi\n")));
        SendResultBox results(console.session);
        QAbstractItemModelTester resultsTester(&results);
        QVERIFY(results.LoadBox());
        FilteredList shown(results, results);
        QAbstractItemModelTester tester(&shown);

        // Upper-case "FAIL" finds the state "failed", so the state column is searched without
        // regard to case.
        shown.SetFilter(QStringLiteral("FAIL"));

        // The model's column order is not the file's: the message comes before the time and the
        // state.
        QCOMPARE(ModelRows(shown), QStringList{"1|5|10010|2|hi|2024-05-01 12:00:00|failed"});
        QCOMPARE(shown.index(0, SendResultBox::PortColumn).data(kToneRole).toInt(), int(RowTone::Alarm));
        // The tone shows on the failed row through the view, while the source's row 0, which
        // succeeded, has none.
        QVERIFY(!results.index(0, SendResultBox::PortColumn).data(kToneRole).isValid());
        QString why;
        QVERIFY(ExportList(shown, results, console.dir.FilePath(QStringLiteral("r.csv")), why));
        // The send-result export starts at taskid, leaving out num, and writes state before
        // message.
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("r.csv")),
                 QByteArray("taskid,phonenum,port,time,state,message\r\n5,10010,2,2024-05-01 12:00:00,failed,hi\r\n"));
    }
};

QTEST_GUILESS_MAIN(FilteredListTest)
#include "tst_filtered_list.moc"
