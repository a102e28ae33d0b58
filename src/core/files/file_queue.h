#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "hand_back.h"

// Where the window's box files are read and written: one thread that runs
// the file work one at a time, in the order asked, so that a save never
// overtakes the load or an earlier save of its file, and the window's thread
// never waits on a whole file.
class FileQueue {
public:
    // Runs on the queue's thread; `stopping` turns true while the queue is
    // being destroyed, so that a long read can give up (a write must not).
    // What it returns runs on `context`'s thread, unless `context` is gone.
    using Work = std::function<std::function<void()>(const std::atomic<bool>& stopping)>;

    FileQueue();
    // Runs every work still waiting, so that no save is left undone, then
    // returns; nothing is handed back any more.
    ~FileQueue();
    FileQueue(const FileQueue&) = delete;
    FileQueue& operator=(const FileQueue&) = delete;

    void Run(QObject* context, Work work);
    // Every work asked has run and been handed back.
    bool Idle() const { return handBack_.Idle(); }

private:
    struct Job {
        QPointer<QObject> context;
        Work work;
    };

    void Serve();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::atomic<bool> stopping_{false};
    HandBack handBack_;
    std::thread thread_;
};
