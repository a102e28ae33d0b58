/*
 * Runs file work on one thread, one job at a time, in the order Run queued it. Run counts each job
 * with handBack_ and queues it under lock_. Serve takes jobs and posts each result back. The
 * destructor sets stopping_ and joins once the queue is drained.
 */
#include "file_queue.h"

FileQueue::FileQueue() : thread_([this] { Serve(); }) {}

FileQueue::~FileQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FileQueue::Run(QObject* context, Work work) {
    // Counted before queuing, so Idle() turns false before the worker could post.
    handBack_.Asked();
    {
        std::lock_guard guard(lock_);
        waiting_.push_back({context, std::move(work)});
    }
    wake_.notify_all();
}

void FileQueue::Serve() {
    for (;;) {
        Job job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
            // Stopping, it still runs what waits: the saves among it must land.
            if (waiting_.empty()) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // The work runs outside the lock, so Run is never blocked by a long file.
        handBack_.Post(std::move(job.context), job.work(stopping_));
    }
}
