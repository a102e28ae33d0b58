#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "files/file_queue.h"
#include "temp_work_dir.h"

namespace {

using namespace std::chrono_literals;

// Work that notes its turn on the queue's thread and, handed back, on the
// asking thread.
struct Turns {
    std::vector<int> worked;  // touched on the queue's thread only
    std::vector<int> handedBack;
    std::vector<bool> backOnAskingThread;

    FileQueue::Work Note(int turn, std::chrono::milliseconds takes = 0ms) {
        return [this, turn, takes](const std::atomic<bool>&) {
            std::this_thread::sleep_for(takes);
            worked.push_back(turn);
            return std::function<void()>([this, turn] {
                handedBack.push_back(turn);
                backOnAskingThread.push_back(QThread::currentThread() == qApp->thread());
            });
        };
    }
};

}  // namespace

class FileQueueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A slow first work does not let a later one overtake it, and each comes
    // back on the asking thread, unless what asked is gone.
    void workRunsInTheOrderAskedAndComesBackToTheAsker() {
        FileQueue queue;
        QObject context;
        auto gone = std::make_unique<QObject>();
        Turns turns;

        queue.Run(&context, turns.Note(1, 200ms));
        queue.Run(gone.get(), turns.Note(2));
        queue.Run(&context, turns.Note(3));
        gone.reset();
        QVERIFY(!queue.Idle());
        QVERIFY(turns.handedBack.empty());  // nothing comes back before the event loop runs

        QTRY_VERIFY_WITH_TIMEOUT(queue.Idle(), 10000);
        QCOMPARE(turns.worked, (std::vector<int>{1, 2, 3}));
        QCOMPARE(turns.handedBack, (std::vector<int>{1, 3}));
        QCOMPARE(turns.backOnAskingThread, (std::vector<bool>{true, true}));
    }

    // Destroying the queue still runs every work waiting behind a slow one,
    // so a save asked before the window closed lands; a read sees that the
    // queue stops and may give up. Nothing is handed back any more.
    void destroyingRunsWhatWaitsAndTellsItToStop() {
        TempWorkDir dir;
        const QString path = dir.FilePath(QStringLiteral("saved.txt"));
        QObject context;
        Turns turns;
        bool readSawStopping = false;
        {
            FileQueue queue;
            queue.Run(&context, turns.Note(1, 300ms));
            queue.Run(&context, [path](const std::atomic<bool>&) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly)) file.write("saved");
                return std::function<void()>([] {});
            });
            queue.Run(&context, [&readSawStopping](const std::atomic<bool>& stopping) {
                readSawStopping = stopping;
                return std::function<void()>([] {});
            });
        }
        QCOMPARE(turns.worked, std::vector<int>{1});
        QCOMPARE(dir.ReadBytes(QStringLiteral("saved.txt")), QByteArray("saved"));
        QVERIFY(readSawStopping);
        QCoreApplication::processEvents();
        QVERIFY(turns.handedBack.empty());
    }
};

QTEST_GUILESS_MAIN(FileQueueTest)
#include "tst_file_queue.moc"
