#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP server on 127.0.0.1 that plays a gateway for a test: it records
// every request as it arrived and answers each with the next reply the test
// queued (an empty queue answers 500 "unscripted").

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (case-insensitive), or "".
    std::string Header(const std::string& name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    bool closeWithoutAnswer = false;
};

class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:PORT", the form the console's server address takes.
    QString Address() const;

    void Queue(ScriptedReply reply);
    void QueueBody(std::string body) { Queue({200, std::move(body), {}, false}); }

    std::vector<RecordedRequest> Requests() const;
    // Waits up to `timeout` for at least `count` requests to have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::thread thread_;
};
