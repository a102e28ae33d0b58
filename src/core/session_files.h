#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <utility>

#include "files/file_queue.h"
#include "session.h"

// Runs the file work of an operation: `work` (given the queue's stopping
// flag, it must touch nothing the window owns) and then `then` with its
// result. With the session's file queue (the window), `work` waits its turn
// there and `then` runs later on `context`'s thread, unless `context` is gone
// by then; without one (the command line), both run before this returns.
template <class Work, class Then>
void RunFileWork(Session& session, QObject* context, Work work, Then then) {
    FileQueue* files = session.Files();
    if (!files) {
        static constexpr std::atomic<bool> kNeverStopping{false};
        then(work(kNeverStopping));
        return;
    }
    files->Run(context, [work = std::move(work), then = std::move(then)](const std::atomic<bool>& stopping) {
        auto result = std::make_shared<decltype(work(stopping))>(work(stopping));
        return std::function<void()>([then, result] { then(std::move(*result)); });
    });
}
