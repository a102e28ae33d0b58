#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>

// One blocking, authenticated HTTP POST per exchange with the gateway, each on
// a new libcurl handle and so on a new connection.

struct Credentials {
    QString userName;
    QString password;
};

// libcurl's process-wide set-up. Run it once at start-up, before a second
// thread can post; PostRequest also makes sure of it.
void InitHttpTransport();

// Posts `body` (up to its first zero byte) to `url` with HTTP Basic
// authentication and appends the reply body to `reply`. Returns libcurl's
// result code: 0 when the exchange completed, whatever the HTTP status.
// With `debug`, the exchange is traced on standard output. Once `abort` (when
// given) is set, the exchange gives up within about a second.
int PostRequest(const Credentials& credentials, const QByteArray& body, QByteArray& reply,
                bool debug, const QByteArray& url, const std::atomic<bool>* abort = nullptr);

// libcurl's write callback: appends the block to the QByteArray at `reply`.
size_t WriteReply(char* block, size_t size, size_t count, void* reply);

// libcurl's debug callback: prints headers and data with a tag, the value of
// an Authorization header masked.
int TraceExchange(CURL* handle, curl_infotype kind, char* block, size_t length, void* user);
