#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "api/device_exchange.h"
#include "hand_back.h"

// Where the window's exchanges wait: one thread that runs them one at a time,
// in the order asked (so the gateway sees what a blocking console would
// send), and hands each outcome back on the thread of the object that asked,
// through its event loop. Nothing the operator sees is touched here.
class ExchangeQueue {
public:
    // The exchange itself, run on the queue's thread within `limits`.
    using Work = std::function<ExchangeOutcome(const ExchangeLimits& limits)>;
    // What to do with its outcome, run on `context`'s thread; dropped when
    // `context` is gone by then.
    using Done = std::function<void(const ExchangeOutcome& outcome)>;

    ExchangeQueue();
    // Cancels what is running or waiting and returns within about a second.
    ~ExchangeQueue();
    ExchangeQueue(const ExchangeQueue&) = delete;
    ExchangeQueue& operator=(const ExchangeQueue&) = delete;

    // `what` says in a few words what waits ("Receiving SMS").
    void Run(QObject* context, const QString& what, Work work, Done done);

    // What waits now, and since when; nothing when nothing does.
    struct Wait {
        QString what;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<Wait> Current() const;
    // Nothing waits, and every outcome has been handed back.
    bool Idle() const { return handBack_.Idle(); }
    // Ends the exchange running (through its abort flag) and every one still
    // waiting: each comes back as cancelled.
    void Cancel();

private:
    struct Job {
        QPointer<QObject> context;
        QString what;
        Work work;
        Done done;
        std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
    };

    void Serve();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::shared_ptr<std::atomic<bool>> runningAbort_;
    std::optional<Wait> running_;
    bool stopping_ = false;
    HandBack handBack_;
    std::thread thread_;
};
