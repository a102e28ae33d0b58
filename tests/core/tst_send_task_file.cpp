/*
 * Tests for the file that keeps send tasks still pending. PendingTasksOf collects them from a task
 * table, WriteSendTaskFile saves them, ReadSendTaskFile reads the numbers back or returns nothing,
 * and RestorePendingNumbers puts them into another table. SendTaskFileFollower::Changes returns
 * what to write since its last call, or nothing when the table did not change. Several consoles
 * can share one directory, and each write keeps the lines of tasks it does not own.
 */
#include <QtTest>
#include <mutex>

#include "sms/send_task_file.h"
#include "test_console.h"

namespace {

const QString kTaskFile = QString::fromUtf16(kSendTaskFileName);

// Marks every number of a task as taken into the list, as the harvest does.
void Harvest(SendTaskTable& table, int taskId) {
    std::lock_guard guard(table.Lock());
    // Every one of the task's kNumbersPerTask slots is emptied.
    for (int k = 0; k < kNumbersPerTask; ++k) table.Slot(taskId, k).state = SlotState::Empty;
}

// The file's numbers as "task/position/number", in the file's order.
QStringList FileNumbers(const TestConsole& console) {
    const std::optional<std::vector<PendingNumber>> numbers = ReadSendTaskFile(console.dir.Dir());
    // A failed read yields a marker entry, so it shows up as a mismatch against any expected
    // numbers.
    if (!numbers) return {QStringLiteral("unreadable")};
    QStringList texts;
    for (const PendingNumber& n : *numbers)
        texts << QStringLiteral("%1/%2/%3").arg(n.taskId).arg(n.position).arg(n.phoneNum);
    return texts;
}

// Writes what the console's follower says changed; false when it said nothing.
bool WriteChanges(TestConsole& console, SendTaskFileFollower& follower) {
    const std::optional<PendingTasks> tasks = follower.Changes(console.session.Tasks());
    if (!tasks) return false;
    QString why;
    // A failed write only warns; the result tells only whether the follower reported a change.
    if (!WriteSendTaskFile(console.dir.Dir(), *tasks, why)) qWarning("%s", qPrintable(why));
    return true;
}

}  // namespace

class SendTaskFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripsEveryField_data() {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "10086,123" << "2,3" << "hello";
        QTest::newRow("bars, percents, line breaks")
            << "+49 1|2,5%\r\n6" << "-1" << "a|b%c\r\nd|%\r\n";
        // Includes a character outside the basic plane, which QString holds as a surrogate pair.
        QTest::newRow("beyond ASCII") << "\u0661\u0662,\U0001F600" << "1" << "\u4F60\u597D \u00E9\U0001F600";
    }
    void roundTripsEveryField() {
        QFETCH(QString, numbers);
        QFETCH(QString, ports);
        QFETCH(QString, message);
        TestConsole console;
        SendTaskTable& table = console.session.Tasks();
        table.RecordTask(255, numbers, message, console.session.Clock(), ports);
        table.RecordTask(0, QStringLiteral("7"), message, console.session.Clock(), ports);
        const PendingTasks written = PendingTasksOf(table);
        // One entry per number: commas plus one for task 255, plus one for task 0, so "10086,123"
        // gives 3.
        QCOMPARE(written.numbers.size(), size_t(numbers.count(u',') + 2));

        QString why;
        QVERIFY2(WriteSendTaskFile(console.dir.Dir(), written, why), qPrintable(why));
        const std::optional<std::vector<PendingNumber>> read = ReadSendTaskFile(console.dir.Dir());
        QVERIFY(read);
        TestConsole restarted;
        // A fresh console takes the numbers back, as after a restart.
        RestorePendingNumbers(restarted.session.Tasks(), *read);

        QVERIFY(console.dir.ReadBytes(kTaskFile).startsWith("\xFF\xFE"));
        QVERIFY(*read == written.numbers);
        // Each number carries the send time stamped by the console's clock when its task was
        // recorded.
        QCOMPARE(written.numbers.back().sendTime, QStringLiteral("2016-12-09 09:05:03"));
        const PendingTasks restored = PendingTasksOf(restarted.session.Tasks());
        QVERIFY(restored.numbers == written.numbers);
        // The set of owned tasks survives the round trip too.
        QCOMPARE(restored.owned, written.owned);
        std::lock_guard guard(restarted.session.Tasks().Lock());
        // A restored number is back in the Sending state.
        QCOMPARE(restarted.session.Tasks().Slot(255, 1).state, SlotState::Sending);
    }

    // Two consoles on one directory, writing in turn: each replaces only its
    // own tasks' lines, and a task that finished leaves the file.
    void twoWritersKeepEachOthersTasks() {
        TestConsole first;
        TestConsole second;
        // The second console works on the first one's directory.
        Session shared(first.dir.Dir(), second.session.Clock(), second.notifier);
        SendTaskFileFollower firstFollower;
        SendTaskFileFollower secondFollower;

        first.session.Tasks().RecordTask(1, QStringLiteral("11,12"), QStringLiteral("a"), first.session.Clock());
        QVERIFY(WriteChanges(first, firstFollower));
        shared.Tasks().RecordTask(2, QStringLiteral("21"), QStringLiteral("b"), shared.Clock());
        QString why;
        // Writes all of its own pending tasks directly, yet the first console's task 1 lines stay
        // in the file.
        QVERIFY2(WriteSendTaskFile(shared.WorkDir(), PendingTasksOf(shared.Tasks()), why), qPrintable(why));
        QCOMPARE(FileNumbers(first), QStringList({"1/0/11", "1/1/12", "2/0/21"}));

        first.session.Tasks().RecordTask(3, QStringLiteral("31"), QStringLiteral("c"), first.session.Clock());
        QVERIFY(WriteChanges(first, firstFollower));
        // The rewrite keeps the other console's line first and puts its own tasks after it.
        QCOMPARE(FileNumbers(first), QStringList({"2/0/21", "1/0/11", "1/1/12", "3/0/31"}));
        // Nothing changed since the last call, so there is nothing to write.
        QVERIFY(!WriteChanges(first, firstFollower));

        Harvest(first.session.Tasks(), 1);
        QVERIFY(WriteChanges(first, firstFollower));
        // The harvested task's lines leave the file, while the other console's task stays.
        QCOMPARE(FileNumbers(first), QStringList({"2/0/21", "3/0/31"}));
    }

    // A number taken back and finished before the next write still leaves the file.
    void aRestoredTaskThatFinishedLeavesTheFile() {
        TestConsole console;
        console.session.Tasks().RecordTask(4, QStringLiteral("41"), QStringLiteral("d"), console.session.Clock());
        QString why;
        QVERIFY(WriteSendTaskFile(console.dir.Dir(), PendingTasksOf(console.session.Tasks()), why));
        Session restarted(console.dir.Dir(), console.session.Clock(), console.notifier);
        SendTaskFileFollower follower;

        RestorePendingNumbers(restarted.Tasks(), *ReadSendTaskFile(console.dir.Dir()));
        Harvest(restarted.Tasks(), 4);
        // This follower never saw task 4, yet it still reports the task so that its finished line
        // is removed.
        const std::optional<PendingTasks> changes = follower.Changes(restarted.Tasks());
        QVERIFY(changes);
        QVERIFY(WriteSendTaskFile(console.dir.Dir(), *changes, why));

        QCOMPARE(FileNumbers(console), QStringList());
    }

    void aFileInAnotherFormatIsLeftWhole() {
        TestConsole console;
        const QByteArray other("1|0|10086||2024-01-01 00:00:00|hi\n");
        console.Write(kTaskFile, other);
        console.session.Tasks().RecordTask(5, QStringLiteral("51"), QStringLiteral("e"), console.session.Clock());

        QString why;
        // A file in another format makes the write fail and the read return nothing, and its bytes
        // stay untouched.
        QVERIFY(!WriteSendTaskFile(console.dir.Dir(), PendingTasksOf(console.session.Tasks()), why));
        QVERIFY(!ReadSendTaskFile(console.dir.Dir()));
        QCOMPARE(console.dir.ReadBytes(kTaskFile), other);
    }
};

QTEST_GUILESS_MAIN(SendTaskFileTest)
#include "tst_send_task_file.moc"
