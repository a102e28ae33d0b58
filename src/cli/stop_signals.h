#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

class QEventLoop;

// SIGINT and SIGTERM turned into an event through a self-pipe, so that a
// long-running command ends its waits (an exchange, a hook, the pause
// between fetches) from the event loop instead of inside a signal handler.
// One at a time per process.
class StopSignals {
public:
    // `onStop` runs once, on the first signal, before the loop running quits.
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool Stopping() const { return stopping_; }
    // Runs `loop` until it quits or a stop signal comes; false once stopping.
    bool RunUntilQuit(QEventLoop& loop);

private:
    void Take();

    std::function<void()> onStop_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QEventLoop* running_ = nullptr;
    bool stopping_ = false;
};
