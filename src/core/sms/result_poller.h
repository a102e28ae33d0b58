#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class Session;

// Get_SendSMSResult: the one background thread. Every second it asks the
// gateway about every slot that is still sending, holding the send-task lock
// only to read a slot's task and number and to write its answer back (and
// only if the slot was not recorded anew meanwhile). Stops (and joins)
// within a second when destroyed, even in the middle of an exchange.
class ResultPoller {
public:
    static constexpr int kPauseMs = 1000;

    explicit ResultPoller(Session& session);
    ~ResultPoller();
    ResultPoller(const ResultPoller&) = delete;
    ResultPoller& operator=(const ResultPoller&) = delete;

    void Start();
    // One pass over the table, on the calling thread (the thread runs these).
    void RunPass();
    // Passes from now on end by `deadline`: an exchange still going then is
    // cut short, and leaves its slot as it was.
    void EndBy(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }

private:
    void Run(std::stop_token stop);
    bool PastDeadline() const;

    Session& session_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::atomic<bool> stopping_{false};
    std::mutex pauseLock_;
    std::condition_variable_any pause_;
    std::jthread thread_;
};
