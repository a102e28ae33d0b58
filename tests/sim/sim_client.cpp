/*
 * Implements the simulator client and a few helpers for reading its replies. Each request opens a
 * fresh httplib connection through Connect, optionally bound to a chosen source address.
 * FromResult turns the outcome into a SimReply whose answered flag tells a missing HTTP answer
 * apart from any status. The overloads without an authorization argument add the Basic credential
 * built from the stored user and password, and the admin, state and API calls sit on top of Post
 * and Get. The free functions build request bodies and check or take apart reply bodies.
 */
#include "sim_client.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QStringDecoder>

// Targets the simulator's port on IPv4 loopback with the simulator's password and binds no source
// address.
SimClient::SimClient(const SimProcess& sim, QString user)
    : host_("127.0.0.1"), port_(sim.Port()), user_(std::move(user)), password_(sim.Password()) {}

SimClient::SimClient(std::string host, int port, QString password, std::string source)
    : host_(std::move(host)),
      source_(std::move(source)),
      port_(port),
      user_(QString::fromLatin1(kDefaultUser)),
      password_(std::move(password)) {}

QByteArray SimClient::BasicAuthorization() const {
    // The string "user:password" is encoded as UTF-8, then base64, and placed after "Basic ".
    return "Basic " + (user_ + QLatin1Char(':') + password_).toUtf8().toBase64();
}

namespace {

httplib::Headers HeadersWith(const QByteArray& authorization) {
    httplib::Headers headers;
    if (!authorization.isEmpty()) headers.emplace("Authorization", authorization.toStdString());
    return headers;
}

SimReply FromResult(const httplib::Result& result) {
    // A result with no response, such as a refused connection or a timeout, gives the default
    // reply: answered false and status 0.
    if (!result) return {};
    return {true, result->status, QByteArray::fromStdString(result->body)};
}

httplib::Client Connect(const std::string& host, int port, const std::string& source) {
    httplib::Client client(host, port);
    if (!source.empty()) {
        // The hook runs on the socket before it connects, so binding here fixes the address the
        // requests come from. The port stays 0 from the zeroed struct, which lets the kernel
        // choose one.
        client.set_socket_options([source](socket_t socket) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
            ::bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof(from));
        });
    }
    // The timeouts are in seconds.
    client.set_connection_timeout(5);
    client.set_read_timeout(20);
    client.set_write_timeout(20);
    return client;
}

}  // namespace

SimReply SimClient::Post(const std::string& path, const QByteArray& body,
                         const QByteArray& authorization) const {
    httplib::Client client = Connect(host_, port_, source_);
    return FromResult(client.Post(path.c_str(), HeadersWith(authorization), body.constData(),
                                  size_t(body.size()), "application/json"));
}

SimReply SimClient::Post(const std::string& path, const QByteArray& body) const {
    return Post(path, body, BasicAuthorization());
}

SimReply SimClient::Get(const std::string& path, const QByteArray& authorization) const {
    httplib::Client client = Connect(host_, port_, source_);
    return FromResult(client.Get(path.c_str(), HeadersWith(authorization)));
}

SimReply SimClient::Get(const std::string& path) const {
    return Get(path, BasicAuthorization());
}

SimReply SimClient::Admin(const std::string& path, const QJsonObject& body) const {
    // Sent as compact JSON with the Basic credential.
    return Post(path, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject SimClient::State() const {
    const SimReply reply = Get("/sim/state");
    // No answer, a status other than 200, or a body that is not a JSON object all give an empty
    // object.
    if (!reply.answered || reply.status != 200) return {};
    return QJsonDocument::fromJson(reply.body).object();
}

QByteArray Event(const QString& name, std::initializer_list<std::pair<QString, QString>> fields) {
    QJsonObject object{{QStringLiteral("event"), name}};
    for (const auto& [key, value] : fields) object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray OkBody(const QByteArray& content) {
    // For example, OkBody("portnum:8;") gives {"result":"ok","content":"portnum:8;"}.
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

QByteArray Content(const SimReply& reply) {
    const QByteArray head = "{\"result\":\"ok\",\"content\":\"";
    if (reply.status != 200 || !reply.body.startsWith(head) || !reply.body.endsWith("\"}")) {
        return "NOT OK: " + reply.body;
    }
    // Drops the head and the closing quote and brace. For a body of
    // {"result":"ok","content":"abc"}, the result is abc.
    return reply.body.mid(head.size(), reply.body.size() - head.size() - 2);
}

QString ErrorReplyProblem(const SimReply& reply) {
    if (!reply.answered) return QStringLiteral("no answer at all");
    const QString shown = QStringLiteral(" (status %1, body %2)")
                              .arg(reply.status)
                              .arg(QString::fromUtf8(reply.body));
    // The status is checked first, then the literal bytes "ok", then the JSON shape, so the first
    // problem found is the one reported.
    if (reply.status != 200) return QStringLiteral("status is not 200") + shown;
    if (reply.body.contains("ok")) return QStringLiteral("a failure reply says \"ok\"") + shown;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return QStringLiteral("body is not a JSON object") + shown;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("result")) != QStringLiteral("error") ||
        !object.value(QStringLiteral("content")).isString()) {
        return QStringLiteral("not {\"result\":\"error\",\"content\":\"...\"}") + shown;
    }
    return {};
}

QByteArray LocalTimeNow(int shiftSeconds) {
    const QDateTime when = QDateTime::currentDateTime().addSecs(shiftSeconds);
    // For example, a shift of 60 at 09:05:30 on 3 February 2024 gives 20240203090630.
    return when.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

BoxListing ParseBoxListing(const QByteArray& content) {
    // The 6 below is the length of "total:". "total:2;a|E;b|E;" gives the records a and b and is
    // well formed. "total:2;a|E;" gives a single record and is not well formed. "total:1;a" has no
    // "|E;" and gives an empty listing.
    if (!content.startsWith("total:")) return {};
    const qsizetype headEnd = content.indexOf(';');
    if (headEnd < 0) return {};
    bool isNumber = false;
    const int total = content.mid(6, headEnd - 6).toInt(&isNumber);
    if (!isNumber) return {};
    BoxListing listing;
    QByteArray rest = content.mid(headEnd + 1);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf("|E;");
        if (end < 0) return {};
        listing.records.append(rest.left(end));
        rest = rest.mid(end + 3);
    }
    listing.wellFormed = listing.records.size() == total;
    return listing;
}
