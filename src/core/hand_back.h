#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Brings what a worker thread finished back to the thread that made this
// object, through that thread's event loop, and runs it there unless the
// object that asked for the work is gone by then. What is still on its way
// when this object goes is dropped.
class HandBack {
public:
    HandBack() : receiver_(std::make_unique<Receiver>(*this)) {}
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;

    // On the making thread, when work is asked for.
    void Asked() { ++outstanding_; }
    // From any thread, once per Asked(). The results wait under a standard
    // mutex, not only in Qt's event queue, so that the hand-over is one that
    // thread checkers can see.
    void Post(QPointer<QObject> context, std::function<void()> then) {
        {
            const std::lock_guard lock(mutex_);
            arrived_.push_back({std::move(context), std::move(then)});
        }
        QMetaObject::invokeMethod(receiver_.get(), &Receiver::TakeOne, Qt::QueuedConnection);
    }
    // Nothing asked is still to be handed back.
    bool Idle() const { return outstanding_ == 0; }

private:
    // Lives on the making thread, where the context could be deleted, so the
    // check that it still lives is made there.
    class Receiver : public QObject {
    public:
        explicit Receiver(HandBack& handBack) : handBack_(handBack) {}
        void TakeOne() { handBack_.TakeOne(); }

    private:
        HandBack& handBack_;
    };
    struct Arrived {
        QPointer<QObject> context;
        std::function<void()> then;
    };

    // One result per posted event, the oldest first, as each was posted: a
    // result that runs a modal dialog leaves the next to that dialog's loop.
    void TakeOne() {
        Arrived result;
        {
            const std::lock_guard lock(mutex_);
            if (arrived_.empty()) return;
            result = std::move(arrived_.front());
            arrived_.pop_front();
        }
        --outstanding_;
        if (result.context) result.then();
    }

    std::unique_ptr<Receiver> receiver_;
    // Changed on the making thread only.
    int outstanding_ = 0;
    std::mutex mutex_;
    std::deque<Arrived> arrived_;
};
