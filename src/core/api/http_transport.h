#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>

// One blocking, authenticated HTTP POST per exchange with the gateway, each on
// a new libcurl handle and so on a new connection.

struct Credentials {
    QString userName;
    QString password;
};

// The most of a reply that is kept: a longer one ends the exchange with
// kReplyTooLarge, so that a reply that never ends cannot fill the memory.
inline constexpr qsizetype kMaxReplyBytes = qsizetype(64) << 20;
inline constexpr int kReplyTooLarge = CURLE_WRITE_ERROR;

// How long an exchange may take, and how to end it early.
struct ExchangeLimits {
    // Once set, the exchange gives up within about a second.
    const std::atomic<bool>* abort = nullptr;
    // The whole exchange, connecting included, at most.
    std::chrono::milliseconds total{50'000};
};

// What an exchange left besides its reply.
struct TransferInfo {
    long httpStatus = 0;
    // Whether the request went out, so that the gateway may have acted on it
    // even when no reply came back.
    bool requestSent = false;
};

// libcurl's process-wide set-up. Run it once at start-up, before a second
// thread can post; PostRequest also makes sure of it.
void InitHttpTransport();

// Posts `body` (up to its first zero byte) to `url` with HTTP Basic
// authentication and appends the reply body to `reply`, within `limits`.
// Returns libcurl's result code: 0 when the exchange completed, whatever the
// HTTP status, which goes to `info` when given. The gateway is reached
// directly, whatever proxy the environment names, and only over http or
// https. With `debug`, the exchange is traced on standard output.
int PostRequest(const Credentials& credentials, const QByteArray& body, QByteArray& reply,
                bool debug, const QByteArray& url, const ExchangeLimits& limits = {},
                TransferInfo* info = nullptr);

// libcurl's write callback: appends the block to the QByteArray at `reply`,
// and refuses it (ending the exchange) once the reply would pass kMaxReplyBytes.
size_t WriteReply(char* block, size_t size, size_t count, void* reply);

// libcurl's debug callback: prints headers and data with a tag, the value of
// an Authorization header masked.
int TraceExchange(CURL* handle, curl_infotype kind, char* block, size_t length, void* user);
