#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class Session;

// Get_SendSMSResult: the one background thread. Every second it takes the
// send-task lock for a whole pass and asks the gateway about every slot that
// is still sending. Stops (and joins) within a second when destroyed, even in
// the middle of an exchange.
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

private:
    void Run(std::stop_token stop);

    Session& session_;
    std::atomic<bool> stopping_{false};
    std::mutex pauseLock_;
    std::condition_variable_any pause_;
    std::jthread thread_;
};
