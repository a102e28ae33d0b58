/*
 * Serves the simulated gateway over HTTP with cpp-httplib. The two API paths pass
 * Basic-authenticated JSON events to one Gateway and wrap its answer in a result and content
 * envelope, while the /sim paths, open only to loopback peers, add inbound SMS, change ports, arm
 * faults and dump state. One mutex guards both the Gateway and the armed fault, because requests
 * run on the server's threads and an optional background thread adds random inbound SMS. An armed
 * fault is consumed by the next API requests before authentication and can drop, delay or spoil
 * them.
 */
#include "http_front.h"

#include <httplib.h>
#include <sys/socket.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "accepted_socket.h"
#include "basic_auth.h"
#include "device_time.h"
#include "gateway.h"
#include "peer_address.h"

namespace {

using json = nlohmann::json;

// The server refuses larger bodies before any handler runs.
constexpr size_t kMaxBodyBytes = 1 << 20;

// The next requests to spoil, as an admin asked.
struct Fault {
    std::string mode;
    // Requests left to spoil; 0 means no fault is armed.
    int remaining = 0;
    int delayMs = 1000;
};

// Failure texts must never hold "ok": the console takes any reply with those
// two letters after its first character for a success.
std::string WithoutOk(std::string text) {
    // Replaces the 'o' of each match, so "token" becomes "t0ken".
    for (size_t at = text.find("ok"); at != std::string::npos; at = text.find("ok", at)) {
        text[at] = '0';
    }
    return text;
}

std::string Envelope(const std::string& result, const std::string& content) {
    return "{\"result\":\"" + result + "\",\"content\":\"" + content + "\"}";
}

std::string ErrorReply(const std::string& why) { return Envelope("error", WithoutOk(why)); }

// Reads a non-negative integer member if present; false when it is anything else.
bool OptionalNumber(const json& body, const char* name, int& value) {
    const auto it = body.find(name);
    if (it == body.end()) return true;
    // Accepts integers from 0 to 86,400,000; a negative, fractional, string or larger value fails
    // the request, while an absent member keeps the caller's default.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 86'400'000) {
        return false;
    }
    value = it->get<int>();
    return true;
}

class GatewayServer {
public:
    explicit GatewayServer(const SimOptions& options) : options_(options), gateway_(options) {}

    bool Run() {
        // Ignoring SIGPIPE turns a write to a connection that the client or a close fault shut
        // into an error instead of ending the process.
        std::signal(SIGPIPE, SIG_IGN);
        server_.set_tcp_nodelay(true);
        server_.set_payload_max_length(kMaxBodyBytes);
        server_.Post("/API/QueryInfo", [this](const auto& req, auto& res) {
            Api(Gateway::Endpoint::QueryInfo, req, res);
        });
        server_.Post("/API/TaskHandle", [this](const auto& req, auto& res) {
            Api(Gateway::Endpoint::TaskHandle, req, res);
        });
        AddAdminPaths();
        if (!options_.quiet) server_.set_logger([](const auto& req, const auto& res) { Log(req, res); });

        // A listen port of 0 binds an ephemeral port; port_ keeps the real one because the close
        // fault looks sockets up by it.
        port_ = options_.listenPort == 0 ? server_.bind_to_any_port(options_.listenHost)
                                          : (server_.bind_to_port(options_.listenHost, options_.listenPort)
                                                 ? options_.listenPort
                                                 : -1);
        if (port_ <= 0) {
            std::fprintf(stderr, "vuvozaz-gateway-sim: cannot listen on %s:%d\n",
                         options_.listenHost.c_str(), options_.listenPort);
            return false;
        }
        std::printf("listening on %s:%d\n", options_.listenHost.c_str(), port_);
        std::fflush(stdout);

        // The inbound thread is a jthread local to Run, so when listen_after_bind returns, a stop
        // is requested and the thread is joined.
        std::jthread inbound;
        if (options_.inboundEverySeconds > 0) {
            inbound = std::jthread([this](std::stop_token stop) { DeliverInbound(stop); });
        }
        return server_.listen_after_bind();
    }

private:
    static void Log(const httplib::Request& req, const httplib::Response& res) {
        // Parses without exceptions; a body that is not an object with a string event is logged as
        // "-".
        const json body = json::parse(req.body, nullptr, false);
        std::string event = "-";
        if (body.is_object() && body.contains("event") && body["event"].is_string()) {
            event = body["event"].get<std::string>();
        }
        std::printf("%s %s %s %s %d\n", LocalTimeNow("%H:%M:%S").c_str(), req.method.c_str(), req.path.c_str(),
                    event.c_str(), res.status);
        std::fflush(stdout);
    }

    bool Authorized(const httplib::Request& req, httplib::Response& res) const {
        if (BasicAuthMatches(req.get_header_value("Authorization"), options_.user, options_.password)) {
            return true;
        }
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"gateway\"");
        res.set_content("401 Unauthorized", "text/plain");
        return false;
    }

    // The admin paths change what every client sees, so only this machine may
    // use them, whatever address the API listens on. The peer is refused before
    // its credential is looked at, so a stranger learns nothing about it.
    bool AdminAllowed(const httplib::Request& req, httplib::Response& res) const {
        if (!IsLoopbackPeer(req.remote_addr)) {
            res.status = 403;
            res.set_content("403 Forbidden", "text/plain");
            return false;
        }
        return Authorized(req, res);
    }

    // Applies an armed fault; true when the request is answered (or dropped) by it.
    bool SpoilRequest(const httplib::Request& req, httplib::Response& res) {
        // The fault is counted down and copied under the lock and acted on after the lock is
        // released, so a delay never holds up other requests or the Gateway.
        Fault fault;
        {
            std::lock_guard guard(lock_);
            if (fault_.remaining == 0) return false;
            --fault_.remaining;
            fault = fault_;
        }
        // Shuts both directions of this request's own connection, found by the listening port and
        // the client's port, and returns true so no gateway answer follows.
        if (fault.mode == "close") {
            ::shutdown(FindAcceptedSocket(port_, req.remote_port), SHUT_RDWR);
        } else if (fault.mode == "delay") {
            std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
            // A delay spoils nothing else: the request then goes on to authentication and a normal
            // answer.
            return false;
        } else if (fault.mode == "status500") {
            res.status = 500;
            res.set_content("500 Internal Server Error", "text/plain");
        } else if (fault.mode == "no-ok") {
            res.set_content(ErrorReply("simulated failure"), "application/json");
        } else {  // "bad-utf8"
            res.set_content(std::string("{\"result\":\"\xFF\xFE\",\"content\":\"\xC3\x28\x80\"}"),
                            "application/json");
        }
        return true;
    }

    void Api(Gateway::Endpoint endpoint, const httplib::Request& req, httplib::Response& res) {
        // Faults apply before the credential check, so an unauthenticated request also uses one
        // up.
        if (SpoilRequest(req, res) || !Authorized(req, res)) return;
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            res.set_content(ErrorReply("body is not a JSON object"), "application/json");
            return;
        }
        Gateway::Answer answer;
        {
            std::lock_guard guard(lock_);
            // Only the Gateway call holds the lock; parsing and building the reply do not.
            answer = gateway_.Handle(endpoint, body, std::chrono::steady_clock::now());
        }
        // Refusals come back with result error and any "ok" in the reason altered.
        res.set_content(answer.ok ? Envelope("ok", answer.content) : ErrorReply(answer.content),
                        "application/json");
    }

    void AddAdminPaths() {
        server_.Post("/sim/inbound", [this](const auto& req, auto& res) {
            Admin(req, res, [this](const json& body) { return AddInbound(body); });
        });
        server_.Post("/sim/ports", [this](const auto& req, auto& res) {
            Admin(req, res, [this](const json& body) { return SetPorts(body); });
        });
        server_.Post("/sim/fault", [this](const auto& req, auto& res) {
            Admin(req, res, [this](const json& body) { return ArmFault(body); });
        });
        server_.Get("/sim/state", [this](const auto& req, auto& res) {
            // /sim/state takes no body, so it skips Admin but keeps the loopback and credential
            // checks; error_handler_t::replace substitutes invalid UTF-8 in stored texts instead
            // of throwing.
            if (!AdminAllowed(req, res)) return;
            std::lock_guard guard(lock_);
            res.set_content(gateway_.State(std::chrono::steady_clock::now())
                                .dump(2, ' ', false, json::error_handler_t::replace),
                            "application/json");
        });
    }

    // Runs an admin change under the lock; a body it cannot use gets 400.
    template <class Change>
    void Admin(const httplib::Request& req, httplib::Response& res, Change change) {
        // A body that is not an object, or a change that returns false, gets 400; success gets 200
        // with a fixed ok body.
        if (!AdminAllowed(req, res)) return;
        const json body = json::parse(req.body, nullptr, false);
        bool done = false;
        if (body.is_object()) {
            std::lock_guard guard(lock_);
            done = change(body);
        }
        res.status = done ? 200 : 400;
        res.set_content(done ? "{\"result\":\"ok\"}" : ErrorReply("bad admin request"), "application/json");
    }

    bool AddInbound(const json& body) {
        const auto port = body.find("port");
        const auto sender = body.find("sender");
        const auto text = body.find("body");
        const auto time = body.find("time");
        // port, sender and body are required with these types; time is optional, and when it is
        // missing the Gateway stamps the current time.
        if (port == body.end() || !port->is_number_integer() || sender == body.end() ||
            !sender->is_string() || text == body.end() || !text->is_string() ||
            (time != body.end() && !time->is_string())) {
            return false;
        }
        gateway_.AddReceived(port->get<int>(), sender->get<std::string>(), text->get<std::string>(),
                             time != body.end() ? time->get<std::string>() : std::string());
        return true;
    }

    bool SetPorts(const json& body) {
        const auto count = body.find("count");
        if (count == body.end() || !count->is_number_integer()) return false;
        std::vector<int> states;
        // states is optional but every entry must be an integer; the Gateway then checks count and
        // length.
        if (const auto list = body.find("states"); list != body.end()) {
            if (!list->is_array()) return false;
            for (const json& code : *list) {
                if (!code.is_number_integer()) return false;
                states.push_back(code.get<int>());
            }
        }
        return gateway_.SetPorts(count->get<int>(), states);
    }

    bool ArmFault(const json& body) {
        static const std::string kModes[] = {"close", "delay", "status500", "no-ok", "bad-utf8"};
        const auto mode = body.find("mode");
        if (mode == body.end() || !mode->is_string() ||
            std::find(std::begin(kModes), std::end(kModes), mode->get<std::string>()) == std::end(kModes)) {
            return false;
        }
        // count defaults to 1 and delayMs to 1000; a count of 0 disarms, and arming again replaces
        // any fault still pending.
        int count = 1;
        int delayMs = 1000;
        if (!OptionalNumber(body, "count", count) || !OptionalNumber(body, "delayMs", delayMs)) {
            return false;
        }
        // Runs under lock_ through Admin, the same lock SpoilRequest takes.
        fault_ = {mode->get<std::string>(), count, delayMs};
        return true;
    }

    void DeliverInbound(std::stop_token stop) {
        std::mutex sleepLock;
        std::condition_variable_any wake;
        std::unique_lock sleeping(sleepLock);
        // With a predicate that is always false, wait_for returns false both after each interval
        // and when a stop is requested, so the check inside tells the two apart; each interval
        // adds one random SMS under the lock.
        while (!wake.wait_for(sleeping, stop, std::chrono::seconds(options_.inboundEverySeconds),
                              [] { return false; })) {
            if (stop.stop_requested()) return;
            std::lock_guard guard(lock_);
            gateway_.AddRandomReceived();
        }
    }

    const SimOptions options_;
    httplib::Server server_;
    // Guards gateway_ and fault_.
    std::mutex lock_;
    Gateway gateway_;
    Fault fault_;
    // Set in Run before any request is served.
    int port_ = 0;
};

}  // namespace

// Blocks until the server stops; false when binding or listening fails.
bool ServeGateway(const SimOptions& options) { return GatewayServer(options).Run(); }
