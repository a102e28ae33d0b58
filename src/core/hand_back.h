#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

// Brings what a worker thread finished back to the thread that made this
// object, through that thread's event loop, and runs it there unless the
// object that asked for the work is gone by then. What is still on its way
// when this object goes is dropped.
class HandBack {
public:
    HandBack() : receiver_(std::make_unique<QObject>()) {}
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;

    // On the making thread, when work is asked for.
    void Asked() { ++outstanding_; }
    // From any thread, once per Asked().
    void Post(QPointer<QObject> context, std::function<void()> then) {
        // The receiver lives on the making thread, where the context could be
        // deleted, so the check that it still lives is made there.
        QMetaObject::invokeMethod(
            receiver_.get(),
            [this, context = std::move(context), then = std::move(then)] {
                --outstanding_;
                if (context) then();
            },
            Qt::QueuedConnection);
    }
    // Nothing asked is still to be handed back.
    bool Idle() const { return outstanding_ == 0; }

private:
    std::unique_ptr<QObject> receiver_;
    // Changed on the making thread only.
    int outstanding_ = 0;
};
