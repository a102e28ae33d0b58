/*
 * Runs queued exchanges on one worker thread, first asked first run. Run appends a Job under lock_
 * and wakes Serve. Serve pops the job and publishes its abort flag and description, so Cancel and
 * Current can see them. It runs the work outside the lock, then gives the outcome to HandBack for
 * delivery on the context's thread.
 */
#include "exchange_queue.h"

ExchangeQueue::ExchangeQueue() : thread_([this] { Serve(); }) {}

ExchangeQueue::~ExchangeQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // Runs after stopping_ is set, so the running exchange ends early; the jobs still waiting are
    // then handed back as cancelled.
    Cancel();
    wake_.notify_all();
    thread_.join();
}

void ExchangeQueue::Run(QObject* context, const QString& what, Work work, Done done) {
    handBack_.Asked();
    {
        std::lock_guard guard(lock_);
        waiting_.push_back({context, what, std::move(work), std::move(done)});
    }
    wake_.notify_all();
}

std::optional<ExchangeQueue::Wait> ExchangeQueue::Current() const {
    std::lock_guard guard(lock_);
    return running_;
}

void ExchangeQueue::Cancel() {
    std::lock_guard guard(lock_);
    if (runningAbort_) *runningAbort_ = true;
    for (Job& job : waiting_) *job.abort = true;
}

void ExchangeQueue::Serve() {
    for (;;) {
        Job job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
            // Empty here only when stopping_ woke the thread, so every queued job is handed back
            // before the thread ends.
            if (waiting_.empty()) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
            runningAbort_ = job.abort;
            running_ = Wait{job.what, std::chrono::steady_clock::now()};
        }
        ExchangeOutcome outcome;
        // A job cancelled while waiting never runs its work.
        if (*job.abort) {
            outcome.failure = ExchangeFailure::Cancelled;
        } else {
            outcome = job.work(ExchangeLimits{job.abort.get()});
        }
        {
            std::lock_guard guard(lock_);
            runningAbort_.reset();
            running_.reset();
        }
        handBack_.Post(std::move(job.context),
                       [done = std::move(job.done), outcome = std::move(outcome)] { done(outcome); });
    }
}
