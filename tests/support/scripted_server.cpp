#include "scripted_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>

namespace {

// The accepted socket that joins 127.0.0.1:localPort to remotePort. The
// handler cannot reach its connection through cpp-httplib, and closing it
// without an answer needs the socket itself.
int FindConnection(int localPort, int remotePort) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) {
            continue;
        }
        length = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length) == 0 &&
            ntohs(remote.sin_port) == remotePort) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

class ScriptedServer::Impl : public httplib::Server {
public:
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
        ScriptedReply reply{500, "unscripted", {}, false};
        {
            std::lock_guard guard(impl_->lock);
            impl_->requests.push_back(std::move(record));
            if (!impl_->replies.empty()) {
                reply = std::move(impl_->replies.front());
                impl_->replies.pop_front();
            }
        }
        impl_->arrived.notify_all();
        std::this_thread::sleep_for(reply.delay);
        if (reply.closeWithoutAnswer) {
            ::shutdown(FindConnection(port_, req.remote_port), SHUT_RDWR);
            return;
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    };
    impl_->Post(".*", handler);
    impl_->Get(".*", handler);
    port_ = impl_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { impl_->listen_after_bind(); });
    while (!impl_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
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
    return impl_->arrived.wait_for(guard, timeout,
                                   [&] { return impl_->requests.size() >= count; });
}
