/*
 * Checks SendTaskTable, which keeps, for each task id, a row of positions that hold a number, its
 * state, the message, the send time and a result count. RecordTask splits comma-separated numbers
 * into the task's leading positions. Slot returns one position by task and index, and every read
 * or write through it here is made while holding the mutex that Lock returns. The cases cover how
 * the numbers text is split, what a position records, when the clock is read, what a second
 * recording of one task overwrites, and ids out of range.
 */
#include <QtTest>
#include <atomic>
#include <thread>

#include "fixed_clock.h"
#include "sms/send_task_table.h"

namespace {

// Formats as 2016-12-08 09:05:03, the send time expected in slotsHoldTheMessageAndTheTime.
const LocalClock kNow = FixedClock(QDateTime(QDate(2016, 12, 8), QTime(9, 5, 3)));

// The numbers and states of a task's first `count` positions.
QStringList Row(SendTaskTable& table, int taskId, int count) {
    // Slot returns a reference into the table, so the lock is held for the whole read. A position
    // never recorded has an empty number and a state other than Sending, which gives "/other".
    std::lock_guard guard(table.Lock());
    QStringList row;
    for (int k = 0; k < count; ++k) {
        const SendTaskSlot& slot = table.Slot(taskId, k);
        row << slot.phoneNum + (slot.state == SlotState::Sending ? QStringLiteral("/sending") : QStringLiteral("/other"));
    }
    return row;
}

}  // namespace

class SendTaskTableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsEachDistinctNumber_data() {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QStringList>("row");  // the first four positions
        QTest::newRow("two numbers") << "10086,123456"
                                     << QStringList{"10086/sending", "123456/sending", "/other", "/other"};
        // "1,,2," yields 1 and 2 on positions 0 and 1; empty pieces, including the one after the
        // trailing comma, take no position.
        QTest::newRow("empty pieces skipped") << "1,,2," << QStringList{"1/sending", "2/sending", "/other", "/other"};
        // The second 1 is dropped, so 2 moves up to position 1 instead of leaving a gap.
        QTest::newRow("duplicates skipped") << "1,1,2" << QStringList{"1/sending", "2/sending", "/other", "/other"};
        QTest::newRow("pieces are not trimmed")
            << "1, 1" << QStringList{"1/sending", " 1/sending", "/other", "/other"};
        QTest::newRow("line feeds kept") << "+49 1\n,2" << QStringList{"+49 1\n/sending", "2/sending", "/other", "/other"};
        QTest::newRow("no comma") << "10086" << QStringList{"10086/sending", "/other", "/other", "/other"};
        QTest::newRow("empty text") << "" << QStringList{"/other", "/other", "/other", "/other"};
    }
    void recordsEachDistinctNumber() {
        QFETCH(QString, numbers);
        QFETCH(QStringList, row);
        SendTaskTable table;
        table.RecordTask(5, numbers, QStringLiteral("hi"), kNow);
        QCOMPARE(Row(table, 5, 4), row);
        // Task 4 is untouched, since recording one task writes no other task's positions.
        QCOMPARE(Row(table, 4, 1), QStringList{"/other"});
    }

    void slotsHoldTheMessageAndTheTime() {
        SendTaskTable table;
        table.RecordTask(255, QStringLiteral("10086"), QStringLiteral("a \"b\"\r\nc"), kNow);
        std::lock_guard guard(table.Lock());
        const SendTaskSlot& slot = table.Slot(255, 0);
        QCOMPARE(slot.message, QStringLiteral("a \"b\"\r\nc"));
        QCOMPARE(slot.sendTime, QStringLiteral("2016-12-08 09:05:03"));
        // A new recording starts with no results counted.
        QCOMPARE(int(slot.resultCount), 0);
    }

    // The poller may hold the table for a whole pass; the number counts as
    // recorded when it is written, after that wait.
    void theSendTimeIsReadOnceTheLockIsHeld() {
        SendTaskTable table;
        std::atomic<int> second{0};
        // The clock returns whatever second holds at the moment it is called, so the stored time
        // shows when RecordTask read it: 09:05:00 if before taking the lock, 09:05:07 if after.
        const LocalClock clock = [&] { return QDateTime(QDate(2016, 12, 8), QTime(9, 5, second)); };
        std::thread recorder;
        {
            std::lock_guard pass(table.Lock());
            recorder = std::thread([&] { table.RecordTask(3, QStringLiteral("10086"), QStringLiteral("m"), clock); });
            QThread::msleep(100);  // the recorder is waiting for the lock now
            // Set while the lock is still held, so only a read made after the lock is released can
            // see 7.
            second = 7;
        }
        recorder.join();
        std::lock_guard guard(table.Lock());
        QCOMPARE(table.Slot(3, 0).sendTime, QStringLiteral("2016-12-08 09:05:07"));
    }

    void reRecordingOverwritesOnlyItsOwnPositions() {
        SendTaskTable table;
        table.RecordTask(7, QStringLiteral("1,2,3,4,5"), QStringLiteral("old"), kNow);
        {
            std::lock_guard guard(table.Lock());
            // Marks position 3 so the later check can tell whether the second recording touched
            // states beyond its own two numbers.
            table.Slot(7, 3).state = SlotState::Failed;
        }
        table.RecordTask(7, QStringLiteral("8,9"), QStringLiteral("new"), kNow);
        // 8 and 9 replace positions 0 and 1. Positions 2 to 4 keep 3, 4 and 5 with their states,
        // so 4 stays Failed and shows as /other.
        QCOMPARE(Row(table, 7, 5),
                 (QStringList{"8/sending", "9/sending", "3/sending", "4/other", "5/sending"}));
        std::lock_guard guard(table.Lock());
        QCOMPARE(table.Slot(7, 1).message, QStringLiteral("new"));
        // The message is also overwritten only on the re-recorded positions, so position 2 still
        // holds old.
        QCOMPARE(table.Slot(7, 2).message, QStringLiteral("old"));
    }

    void idsOutsideTheTableAreNotRecorded() {
        SendTaskTable table;
        table.RecordTask(256, QStringLiteral("1"), QStringLiteral("m"), kNow);
        table.RecordTask(-1, QStringLiteral("1"), QStringLiteral("m"), kNow);
        std::lock_guard guard(table.Lock());
        // After ids 256 and -1 are offered, every id below kTaskIds still has an Empty first
        // position.
        for (int t = 0; t < kTaskIds; ++t) QVERIFY(table.Slot(t, 0).state == SlotState::Empty);
    }
};

// QTEST_APPLESS_MAIN creates no application object; the table needs none.
QTEST_APPLESS_MAIN(SendTaskTableTest)
#include "tst_send_task_table.moc"
