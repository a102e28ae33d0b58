/*
 * Performs one authenticated POST per call on a fresh libcurl easy handle. WriteReply collects the
 * reply body into a capped QByteArray, and TraceExchange prints an optional trace with the
 * credentials masked. InitHttpTransport runs curl_global_init through a once flag, and PostRequest
 * calls it before it builds the handle and header list under owning deleters. PostRequest then
 * sets the options, performs the transfer and reports the status and whether any request bytes
 * went out. Aborting rides on libcurl's transfer-progress callback, switched on only when the
 * caller gives an abort flag.
 */
#include "http_transport.h"

#include <QList>
#include <cstdio>
#include <memory>
#include <mutex>

#include "request_templates.h"
#include "text_conversion.h"

namespace {

// Connecting may take at most this long, and it counts within limits.total.
constexpr long kConnectTimeoutSeconds = 3;

// Where the library's verbose trace goes unless the caller asked for it: it
// carries the credentials, so it is dropped.
int DiscardTrace(CURL*, curl_infotype, char*, size_t, void*) { return 0; }

// libcurl asks this at least once a second while it waits; non-zero ends the
// exchange with CURLE_ABORTED_BY_CALLBACK.
int CheckAbort(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // The flag is read at each call, so setting it from another thread takes effect at the next
    // progress check.
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

// The Basic credentials travel in the Authorization header: never print them.
QByteArray MaskAuthorization(const QByteArray& headers) {
    static constexpr QByteArrayView kName = "authorization:";
    QList<QByteArray> lines = headers.split('\n');
    for (QByteArray& line : lines) {
        // Header names are case-insensitive, so any spelling of the name is caught; a line shorter
        // than the name cannot hold it.
        if (line.size() < kName.size() || line.first(kName.size()).compare(kName, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const bool endsInCr = line.endsWith('\r');
        // Keeps the name and any trailing CR: "Authorization: Basic abc\r" becomes "Authorization:
        // ***\r".
        line = line.left(kName.size()) + " ***" + (endsInCr ? "\r" : "");
    }
    return lines.join('\n');
}

void PrintTagged(const char* tag, QByteArrayView block) {
    std::fputs(tag, stdout);
    std::fwrite(block.data(), 1, size_t(block.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed at once so that each traced block appears in order with other output.
    std::fflush(stdout);
}

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

void InitHttpTransport() {
    static std::once_flag once;
    // call_once runs the set-up once only, even when several threads reach it together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

size_t WriteReply(char* block, size_t size, size_t count, void* reply) {
    if (reply == nullptr || block == nullptr) return size_t(-1);
    auto* kept = static_cast<QByteArray*>(reply);
    const size_t length = size * count;
    // Taking fewer bytes than offered makes libcurl stop with CURLE_WRITE_ERROR. Example: with 10
    // bytes of room left, a 16-byte block is refused.
    if (length > size_t(kMaxReplyBytes - kept->size())) return 0;
    kept->append(block, qsizetype(length));
    return length;
}

int TraceExchange(CURL*, curl_infotype kind, char* block, size_t length, void*) {
    const QByteArrayView bytes(block, qsizetype(length));
    switch (kind) {
        case CURLINFO_HEADER_IN: PrintTagged("[HEADER_IN]", bytes); break;
        case CURLINFO_HEADER_OUT: PrintTagged("[HEADER_OUT]", MaskAuthorization(bytes.toByteArray())); break;
        case CURLINFO_DATA_IN: PrintTagged("[DATA_IN]", bytes); break;
        case CURLINFO_DATA_OUT: PrintTagged("[DATA_OUT]", bytes); break;
        default: break;
    }
    return 0;
}

int PostRequest(const Credentials& credentials, const QByteArray& body, QByteArray& reply,
                bool debug, const QByteArray& url, const ExchangeLimits& limits,
                TransferInfo* info) {
    InitHttpTransport();
    // Joined as user:password, the form CURLOPT_USERPWD takes.
    const QByteArray userPassword =
        WideToUtf8(credentials.userName + QChar(u':') + credentials.password);

    std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    // Given back as a libcurl code, so PostFailure files it under no reply.
    if (!handle) return CURLE_FAILED_INIT;
    CURL* curl = handle.get();

    if (debug) {
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, TraceExchange);
    } else {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, DiscardTrace);
    }

    // Declared after the handle so it is freed before it, and only after perform, since libcurl
    // reads the list during the transfer.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(
        curl_slist_append(nullptr, kContentTypeHeader));

    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    // libcurl copies string options, so userPassword need only live through this call.
    curl_easy_setopt(curl, CURLOPT_USERPWD, userPassword.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Directly: a proxy from http_proxy or ALL_PROXY would get the credentials.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Nothing but HTTP: a file:// or other URL typed into the test console
    // must not read local files or reach other services.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    // POSTFIELDS is not copied and its length is found by strlen: body must outlive perform, and
    // it ends at its first zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    // Keeps libcurl from using signals for its timeouts, so that posting from worker threads is
    // possible.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Covers connecting too; the default is 50 000 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.total.count()));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    if (limits.abort != nullptr) {
        // libcurl calls the progress function only while NOPROGRESS is off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, limits.abort);
    }

    const CURLcode result = curl_easy_perform(curl);
    if (info != nullptr) {
        // Read even when perform failed; the status stays 0 when no response came.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &info->httpStatus);
        long requestBytes = 0;
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
        // Any request bytes counted mean the gateway may have acted on the request even if the
        // reply was lost.
        info->requestSent = requestBytes > 0;
    }
    return result;
}
