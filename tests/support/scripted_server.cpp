#include "scripted_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <csignal>

#include "accepted_socket.h"

class ScriptedServer::Impl : public httplib::Server {
public:
    // Mutable so the const Requests and WaitForRequests can lock it and wait.
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::deque<ScriptedReply> replies;
    std::vector<RecordedRequest> requests;
};

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return value;
        }
    }
    return {};
}

ScriptedServer::ScriptedServer() : impl_(std::make_unique<Impl>()) {
    std::signal(SIGPIPE, SIG_IGN);  // a closed connection must not end the test
    impl_->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record{req.method, req.path, {}, req.body};
        for (const auto& [key, value] : req.headers) record.headers.emplace_back(key, value);
        // The request is recorded before a reply is chosen, so unscripted requests still count
        // toward WaitForRequests.
        ScriptedReply reply{500, "unscripted", {}, false};
        {
            std::lock_guard guard(impl_->lock);
            impl_->requests.push_back(std::move(record));
            if (!impl_->replies.empty()) {
                reply = std::move(impl_->replies.front());
                impl_->replies.pop_front();
            }
        }
        // Notified after the lock is released; each waiter rechecks the request count itself.
        impl_->arrived.notify_all();
        // The delay runs after recording, so WaitForRequests can return while the reply is still
        // held back.
        std::this_thread::sleep_for(reply.delay);
        if (reply.closeWithoutAnswer) {
            ::shutdown(FindAcceptedSocket(port_, req.remote_port), SHUT_RDWR);
            return;
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    };
    // ".*" routes every path to the same handler.
    impl_->Post(".*", handler);
    impl_->Get(".*", handler);
    port_ = impl_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { impl_->listen_after_bind(); });
    while (!impl_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
    // stop() makes listen_after_bind return, which the join below depends on.
    impl_->stop();
    thread_.join();
}

QString ScriptedServer::Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

void ScriptedServer::Queue(ScriptedReply reply) {
    std::lock_guard guard(impl_->lock);
    impl_->replies.push_back(std::move(reply));
}

std::vector<RecordedRequest> ScriptedServer::Requests() const {
    std::lock_guard guard(impl_->lock);
    return impl_->requests;
}

bool ScriptedServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(impl_->lock);
    // The predicate also counts requests that arrived before the wait began, and it guards against
    // spurious wakeups.
    return impl_->arrived.wait_for(guard, timeout,
                                   [&] { return impl_->requests.size() >= count; });
}
