#pragma once

#include <atomic>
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
    Session& session_;
    std::atomic<bool> stopping_{false};
    std::jthread thread_;
};
