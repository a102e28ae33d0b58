#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <initializer_list>
#include <string>
#include <utility>

#include "sim_process.h"

// A plain HTTP client for the simulator, kept apart from the console's own
// transport so that a fault there cannot hide one here.

inline constexpr char kDefaultUser[] = "XwqOgssSngvq";

struct SimReply {
    bool answered = false;  // false: the connection ended without an HTTP answer
    int status = 0;
    QByteArray body;
};

class SimClient {
public:
    explicit SimClient(const SimProcess& sim, QString user = QString::fromLatin1(kDefaultUser));
    // A simulator at `host` (127.0.0.1 or ::1). With `source`, an IPv4
    // address the test put on the loopback interface of its own network
    // namespace, the requests come from that address, to 127.0.0.1 still.
    SimClient(std::string host, int port, QString password, std::string source = {});

    // `authorization` is the whole header value; empty sends no header at all.
    SimReply Post(const std::string& path, const QByteArray& body,
                  const QByteArray& authorization) const;
    SimReply Post(const std::string& path, const QByteArray& body) const;
    SimReply Get(const std::string& path, const QByteArray& authorization) const;
    SimReply Get(const std::string& path) const;

    SimReply QueryInfo(const QByteArray& body) const { return Post("/API/QueryInfo", body); }
    SimReply TaskHandle(const QByteArray& body) const { return Post("/API/TaskHandle", body); }
    SimReply Admin(const std::string& path, const QJsonObject& body) const;
    // GET /sim/state as an object; empty when it did not answer 200 with JSON.
    QJsonObject State() const;

    QByteArray BasicAuthorization() const;

private:
    std::string host_;
    std::string source_;
    int port_;
    QString user_;
    QString password_;
};

// An event whose fields are all JSON strings, as the gateway takes them.
QByteArray Event(const QString& name,
                 std::initializer_list<std::pair<QString, QString>> fields = {});

// The whole body of a success reply carrying `content` unescaped.
QByteArray OkBody(const QByteArray& content);

// The content of a success reply, or the whole body after "NOT OK: " when
// the reply is not one, so that a comparison against it fails readably.
QByteArray Content(const SimReply& reply);

// What is wrong with `reply` as an API failure reply (status 200,
// {"result":"error","content":"..."} and no "ok" anywhere); empty when nothing.
QString ErrorReplyProblem(const SimReply& reply);

// The local time `shiftSeconds` from now the way the gateway writes it:
// YYYYMMDDhhmmss. Bounds around a stamp the gateway makes need a second of
// room each way: its clock may be a coarse one, a few ms behind ours.
QByteArray LocalTimeNow(int shiftSeconds = 0);

bool IsValidUtf8(const QByteArray& bytes);

// The records of a listing "total:K;R1|E;R2|E;", each without its "|E;";
// not well formed when the listing has another shape or K is not the number
// of records.
struct BoxListing {
    bool wellFormed = false;
    QList<QByteArray> records;
};
BoxListing ParseBoxListing(const QByteArray& content);
