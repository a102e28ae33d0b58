/*
 * Tests for SendResultBox, a Qt item model that lists final send results and keeps them in
 * sendsms.txt. The Console fixture pairs a TestConsole with a box over its session and fills task
 * slots the way the poller leaves them. HarvestResults then turns each final slot into rows on top
 * of the list, saves the file and empties the slot. LoadBox reads the file back, DeleteRow and
 * EmptyBox rewrite it, and SelectionText formats one row. Slots are touched only under the task
 * table's lock, which the harvest also needs.
 */
#include <QSignalSpy>
#include <QtTest>
#include <future>

#include "fixed_clock.h"
#include "list_file_bytes.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "session.h"
#include "sms/send_result_box.h"
#include "temp_work_dir.h"
#include "test_console.h"

namespace {

const QString kFileName = QStringLiteral("sendsms.txt");

struct Console : TestConsole {
    // Puts final results in a slot, as the poller leaves them.
    void SetSended(int taskId, int position, const QString& message, const QString& time,
                   const QString& result, int count) {
        // Fills the slot under the same lock that the harvest and the poller take.
        std::lock_guard guard(session.Tasks().Lock());
        SendTaskSlot& slot = session.Tasks().Slot(taskId, position);
        slot.state = SlotState::Sended;
        slot.message = message;
        slot.sendTime = time;
        slot.result = result;
        // The number of records in result, narrowed to the slot's byte-sized field.
        slot.resultCount = std::uint8_t(count);
    }
    SlotState StateOf(int taskId, int position) {
        std::lock_guard guard(session.Tasks().Lock());
        return session.Tasks().Slot(taskId, position).state;
    }
    void WriteFile(const QByteArray& bytes) const { Write(kFileName, bytes); }
    // Reads the display text of one column for every row, top to bottom.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < box.rowCount(); ++row) texts << box.index(row, column).data().toString();
        return texts;
    }

    // Built after the TestConsole base, so the session it refers to already exists.
    SendResultBox box{session};
};

}  // namespace

class SendResultBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void harvestPutsTheLastRecordOnTopAndSavesOnce() {
        Console console;
        // List file lines hold num|taskId|phoneNum|port|time|state|message.
        console.WriteFile(ListFileBytes(QStringLiteral("0|7|555|1|2016-12-01 10:00:00|succeed|older\n")));
        QVERIFY(console.box.LoadBox());
        // Two records in one slot: port 1 with code 3 should become succeed, and port 2 with code
        // 4 failed.
        console.SetSended(2, 0, QStringLiteral("hi"), QStringLiteral("2016-12-08 09:05:03"),
                          QStringLiteral("1:10086:3;2:10086:4\"}"), 2);
        // Filled last, so its single record is expected to end up first.
        console.SetSended(200, 49, QStringLiteral("last"), QStringLiteral("2016-12-08 09:06:00"),
                          QStringLiteral("5:+4930:4"), 1);
        QSignalSpy inserted(&console.box, &QAbstractItemModel::rowsInserted);

        console.box.HarvestResults();

        // One block of three rows on top, not three moves.
        QCOMPARE(inserted.size(), 1);
        // rowsInserted carries the parent, first and last row, so rows 0 to 2 arrived together.
        QCOMPARE(inserted[0][1].toInt(), 0);
        QCOMPARE(inserted[0][2].toInt(), 2);
        // Nums belong to positions: the loaded line's 0 stays at position 0, while positions 1 to
        // 3 are new and show their own index.
        QCOMPARE(console.Column(SendResultBox::NumColumn), QStringList({"0", "1", "2", "3"}));
        // Within one slot the records also come out reversed, with port 2 above port 1.
        QCOMPARE(console.Column(SendResultBox::PortColumn), QStringList({"5", "2", "1", "1"}));
        QCOMPARE(console.Column(SendResultBox::StateColumn),
                 QStringList({"failed", "failed", "succeed", "succeed"}));
        QCOMPARE(console.Column(SendResultBox::TaskIdColumn), QStringList({"200", "2", "2", "7"}));
        // The saved file numbers every line by its position and takes the number and port from
        // each record, and the time and message from the slot.
        QCOMPARE(console.dir.ReadBytes(kFileName),
                 ListFileBytes(QStringLiteral("0|200|+4930|5|2016-12-08 09:06:00|failed|last\n"
                                       "1|2|10086|2|2016-12-08 09:05:03|failed|hi\n"
                                       "2|2|10086|1|2016-12-08 09:05:03|succeed|hi\n"
                                       "3|7|555|1|2016-12-01 10:00:00|succeed|older\n")));
        // Harvested slots go back to Empty, so the second harvest below adds no rows.
        QCOMPARE(console.StateOf(2, 0), SlotState::Empty);
        QCOMPARE(console.StateOf(200, 49), SlotState::Empty);

        console.box.HarvestResults();
        QCOMPARE(console.box.rowCount(), 4);
    }

    // Slots that are not final, or have no records, stay as they are.
    void harvestLeavesOtherSlots() {
        Console console;
        QVERIFY(console.box.LoadBox());
        // Code 2 is still pending, so this slot is not final.
        console.SetSended(1, 0, QStringLiteral("m"), QString(), QStringLiteral("1:10086:2"), 1);
        // A count of zero with no result text is not harvested either.
        console.SetSended(1, 1, QStringLiteral("m"), QString(), QString(), 0);
        {
            std::lock_guard guard(console.session.Tasks().Lock());
            // A Sending slot is skipped even when it holds a final record.
            console.session.Tasks().Slot(1, 2).state = SlotState::Sending;
            console.session.Tasks().Slot(1, 2).result = QStringLiteral("1:10086:3");
            console.session.Tasks().Slot(1, 2).resultCount = 1;
        }

        console.box.HarvestResults();

        QCOMPARE(console.box.rowCount(), 0);
        QCOMPARE(console.StateOf(1, 0), SlotState::Sended);
        QCOMPARE(console.StateOf(1, 1), SlotState::Sended);
        QCOMPARE(console.StateOf(1, 2), SlotState::Sending);
        // Nothing was harvested and nothing failed, so no log file is made.
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    void harvestSkipsATickWhileThePollerHoldsTheTable() {
        Console console;
        QVERIFY(console.box.LoadBox());
        console.SetSended(0, 0, QStringLiteral("m"), QString(), QStringLiteral("1:10086:3"), 1);
        std::promise<void> locked;
        std::promise<void> release;
        // Holds the table lock until released; if HarvestResults waited for the lock, release
        // would never be set and the test would hang.
        std::thread poller([&] {
            std::lock_guard guard(console.session.Tasks().Lock());
            locked.set_value();
            release.get_future().wait();
        });
        locked.get_future().wait();

        console.box.HarvestResults();
        const int rowsWhileBusy = console.box.rowCount();
        release.set_value();
        poller.join();
        // With the lock free again, the next tick harvests the waiting slot.
        console.box.HarvestResults();

        QCOMPARE(rowsWhileBusy, 0);
        QCOMPARE(console.box.rowCount(), 1);
    }

    // Every text comes back whole: escapes, long bodies and numbers, long lines.
    void saveAndLoadKeepEveryText() {
        Console console;
        QVERIFY(console.box.LoadBox());
        // Bars, percents and CR LF pairs would clash with the list format unless stored escaped,
        // and 3000 characters make one long line.
        const QString message = QStringLiteral("50% off|now\r\nsecond line\r\n") + QString(3000, u'x');
        const QString number = QString(40, u'1');
        console.SetSended(3, 0, message, QStringLiteral("2016-12-08 09:05:03"),
                          QStringLiteral("12:") + number + QStringLiteral(":3"), 1);
        console.box.HarvestResults();

        // A second console with its own directory loads the saved bytes, as a restart would.
        Console reader;
        reader.WriteFile(console.dir.ReadBytes(kFileName));
        QVERIFY(reader.box.LoadBox());

        QCOMPARE(reader.box.rowCount(), 1);
        const SendResultRow& row = reader.box.Row(0);
        QCOMPARE(row.message, message);
        QCOMPARE(row.phoneNum, number);
        QCOMPARE(row.port, QStringLiteral("12"));
        QCOMPARE(row.taskId, QStringLiteral("3"));
        QCOMPARE(row.state, QStringLiteral("succeed"));
        // Selection text is the number, port, time and message, joined by fixed labels, blanks and
        // CR LF pairs.
        QCOMPARE(reader.box.SelectionText(0),
                 "Send SMS to " + number + " \r\nPort: 12   2016-12-08 09:05:03   \r\n" + message);
    }

    void loadReadsEveryLineItCan_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("missing file") << QByteArray() << QStringList() << QStringList() << QStringList();
        QTest::newRow("only the byte-order mark")
            << ListFileBytes(QString()) << QStringList() << QStringList() << QStringList();
        // Escaped characters in the stored message come back as CR LF, a bar and a percent. The
        // literal is split after the second 0x7F because a hex escape would otherwise swallow the
        // following b.
        QTest::newRow("lines without a bar are skipped")
            << ListFileBytes(QStringLiteral("junk\n\n0|1|10086|2|t|failed|a\x7F\x7F" "b\x06\x07\n"))
            << QStringList({"10086"}) << QStringList({"a\r\nb|%"}) << QStringList({"failed"});
        // Missing fields read as empty text instead of dropping the line.
        QTest::newRow("short lines keep their rows")
            << ListFileBytes(QStringLiteral("0|1|10086\n1|2|555|3|t|succeed\n"))
            << QStringList({"10086", "555"}) << QStringList({"", ""}) << QStringList({"", "succeed"});
        // Bars past the sixth field stay in the message.
        QTest::newRow("bars in the last field stay in the message")
            << ListFileBytes(QStringLiteral("0|1|2|3|4|5|a|b\n"))
            << QStringList({"2"}) << QStringList({"a|b"}) << QStringList({"5"});
        QTest::newRow("last line without a line feed")
            << ListFileBytes(QStringLiteral("0|1|2|3|4|5|end")) << QStringList({"2"}) << QStringList({"end"})
            << QStringList({"5"});
    }
    void loadReadsEveryLineItCan() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, states);
        Console console;
        // The missing-file row writes nothing, so LoadBox starts without a file.
        if (!file.isEmpty()) console.WriteFile(file);

        QVERIFY(console.box.LoadBox());

        QCOMPARE(console.Column(SendResultBox::PhoneNumColumn), numbers);
        QCOMPARE(console.Column(SendResultBox::MessageColumn), messages);
        QCOMPARE(console.Column(SendResultBox::StateColumn), states);
        // LoadBox leaves a file behind in every row, including when none existed.
        QVERIFY(console.dir.Exists(kFileName));
    }

    // "num" belongs to the position: what the file gave each line while the
    // list is as loaded, the position itself for positions added since and in
    // every file saved.
    void numsStayWithTheirPositions_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("nums");
        QTest::addColumn<QStringList>("numbers");
        // Nums are shown as the file gave them, even when they are not numbers or are empty.
        QTest::newRow("as loaded") << "" << QStringList({"7", "x", "", "07"})
                                   << QStringList({"a", "b", "c", "d"});
        // The harvested row goes on top, yet positions 0 to 3 keep their loaded nums and the new
        // position 4 shows 4.
        QTest::newRow("a row added on top") << "harvest" << QStringList({"7", "x", "", "07", "4"})
                                            << QStringList({"10086", "a", "b", "c", "d"});
        // Deleting b drops the last position's num instead of moving the other nums up.
        QTest::newRow("a row deleted") << "delete" << QStringList({"7", "x", ""})
                                       << QStringList({"a", "c", "d"});
    }
    void numsStayWithTheirPositions() {
        QFETCH(QString, change);
        QFETCH(QStringList, nums);
        QFETCH(QStringList, numbers);
        Console console;
        console.WriteFile(ListFileBytes(QStringLiteral("7|1|a|1|t|succeed|m\nx|1|b|1|t|succeed|m\n"
                                                "|1|c|1|t|succeed|m\n07|1|d|1|t|succeed|m\n")));
        QVERIFY(console.box.LoadBox());

        if (change == u"harvest") {
            console.SetSended(0, 0, QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("1:10086:3"), 1);
            console.box.HarvestResults();
        } else if (change == u"delete") {
            console.box.DeleteRow(1);
        }

        QCOMPARE(console.Column(SendResultBox::NumColumn), nums);
        QCOMPARE(console.Column(SendResultBox::PhoneNumColumn), numbers);
        if (change.isEmpty()) return;
        QString saved;
        for (int position = 0; position < numbers.size(); ++position) {
            // The harvested row came from task 0 and the loaded rows from task 1.
            const int taskId = numbers[position] == u"10086" ? 0 : 1;
            saved += QStringLiteral("%1|%2|%3|1|t|succeed|m\n").arg(position).arg(taskId).arg(numbers[position]);
        }
        QCOMPARE(console.dir.ReadBytes(kFileName), ListFileBytes(saved));
    }

    void deleteAndEmptyRewriteTheFile() {
        Console console;
        console.WriteFile(ListFileBytes(QStringLiteral("0|1|a|1|t|succeed|m\n1|1|b|1|t|succeed|m\n"
                                                "2|1|c|1|t|succeed|m\n3|1|d|1|t|succeed|m\n"
                                                "4|1|e|1|t|succeed|m\n")));
        QVERIFY(console.box.LoadBox());

        console.box.DeleteRow(2);

        // The shown nums still match positions, because every loaded line here had its position as
        // its num.
        QCOMPARE(console.Column(SendResultBox::NumColumn), QStringList({"0", "1", "2", "3"}));
        QCOMPARE(console.Column(SendResultBox::PhoneNumColumn), QStringList({"a", "b", "d", "e"}));
        QCOMPARE(console.dir.ReadBytes(kFileName),
                 ListFileBytes(QStringLiteral("0|1|a|1|t|succeed|m\n1|1|b|1|t|succeed|m\n"
                                       "2|1|d|1|t|succeed|m\n3|1|e|1|t|succeed|m\n")));

        console.box.EmptyBox();

        QCOMPARE(console.box.rowCount(), 0);
        // An emptied box leaves only the byte-order mark.
        QCOMPARE(console.dir.ReadBytes(kFileName), QByteArray("\xFF\xFE", 2));
    }

    void selectionWithoutARowHasEmptyFields() {
        Console console;
        QVERIFY(console.box.LoadBox());
        // A row index of -1 leaves every field empty but keeps the labels and separators.
        QCOMPARE(console.box.SelectionText(-1), QStringLiteral("Send SMS to  \r\nPort: ") + "   " + "   " + "\r\n");
    }

    void unwritableFileKeepsTheRowsAndIsLogged() {
        Console console;
        QVERIFY(console.box.LoadBox());
        QVERIFY(QFile::remove(console.dir.FilePath(kFileName)));
        QVERIFY(console.dir.Dir().mkdir(kFileName));  // a directory cannot be opened for writing
        console.SetSended(0, 0, QStringLiteral("m"), QString(), QStringLiteral("1:10086:3"), 1);

        console.box.HarvestResults();

        // The row stays in the model although saving failed, and the failure goes to runlog.txt.
        QCOMPARE(console.box.rowCount(), 1);
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("runlog.txt")),
                 RunLogBytesAtFixedTime({QStringLiteral("fopen sendsms.txt failed!\r\n")}));
    }

    void unreadableFileFailsTheLoad() {
        Console console;
        QVERIFY(console.dir.Dir().mkdir(kFileName));
        // A directory under the file's name fails the load and leaves the box empty.
        QVERIFY(!console.box.LoadBox());
        QCOMPARE(console.box.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(SendResultBoxTest)
#include "tst_send_result_box.moc"
