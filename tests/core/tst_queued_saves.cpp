#include <QtTest>
#include <chrono>
#include <numeric>
#include <thread>

#include "files/file_queue.h"
#include "list_file_bytes.h"
#include "sms/send_result_box.h"
#include "test_console.h"

namespace {

constexpr int kRows = 5'000;
constexpr int kDeleted = 40;

// sendsms.txt holding the rows made from `made`, top first.
QString ResultLines(const QList<int>& made) {
    QString text;
    for (int num = 0; num < made.size(); ++num) {
        text += QStringLiteral("%1|7|100%2|1|2024-05-06 07:08:09|succeed|message %2\n").arg(num).arg(made[num]);
    }
    return text;
}

}  // namespace

class QueuedSavesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each delete queues a save that shares the rows with the list; the next
    // delete, from the middle, moves rows while that save is writing them.
    // Every save must see the rows as they were when it was asked (which
    // ThreadSanitizer checks), and the file ends as the list does.
    void changesWhileASaveIsWritingLeaveItWhole() {
        QList<int> made(kRows);
        std::iota(made.begin(), made.end(), 0);
        TestConsole console;
        console.Write(QStringLiteral("sendsms.txt"), ListFileBytes(ResultLines(made)));
        FileQueue files;
        console.session.UseFiles(&files);
        SendResultBox box(console.session);
        bool read = false;
        box.LoadBox([&read](bool loaded) { read = loaded; });
        QTRY_VERIFY_WITH_TIMEOUT(files.Idle(), 30000);
        QVERIFY(read);
        QCOMPARE(box.rowCount(), kRows);

        for (int deleted = 0; deleted < kDeleted; ++deleted) {
            const int middle = box.rowCount() / 2;
            box.DeleteRow(middle);
            made.removeAt(middle);
            // Time for the queue's thread to start on that save.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }

        QTRY_VERIFY_WITH_TIMEOUT(files.Idle(), 30000);
        QCOMPARE(box.rowCount(), kRows - kDeleted);
        QCOMPARE(box.Row(kRows / 2).phoneNum, QStringLiteral("100%1").arg(made[kRows / 2]));
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("sendsms.txt")), ListFileBytes(ResultLines(made)));
        console.session.UseFiles(nullptr);
    }
};

QTEST_GUILESS_MAIN(QueuedSavesTest)
#include "tst_queued_saves.moc"
