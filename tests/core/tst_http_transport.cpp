/*
 * Exercises PostRequest, the HTTP exchange with a gateway, against local test servers.
 * ScriptedServer replays queued replies and records each request, RefusingPort refuses
 * connections, and StalledListener never completes a connection. Each case queues replies first,
 * then posts a body to an endpoint URL built from the server's address. It then checks the
 * returned code (0 or a libcurl code), the reply bytes and what the server recorded. initTestCase
 * calls InitHttpTransport once, before any exchange. Other cases cover the debug trace on standard
 * output, proxy variables in the environment, URLs that are not HTTP, the reply size cap, and the
 * WriteReply callback on its own.
 */
#include <QtTest>
#include <unistd.h>

#include "api/check_reply.h"
#include "api/http_transport.h"
#include "api/requests.h"
#include "api/run_log.h"
#include "api/text_conversion.h"
#include "api/utf16le.h"
#include "dead_ends.h"
#include "fixed_clock.h"
#include "scripted_server.h"
#include "temp_work_dir.h"

namespace {

// Builds the QueryInfo endpoint URL for a server address and converts it to UTF-8 bytes, the form
// PostRequest takes for its URL.
QByteArray QueryUrl(const QString& address) {
    return WideToUtf8(EndpointUrl(Endpoint::QueryInfo, address));
}

// Runs `action` with standard output going to a file, and returns what it printed.
QByteArray CaptureStdout(const std::function<void()>& action) {
    // The temporary file stands in for standard output while `action` runs; its contents are read
    // back before it goes out of scope.
    QTemporaryFile file;
    if (!file.open()) return "capture failed";
    // Flushing before the swap keeps text buffered earlier from landing in the capture file.
    std::fflush(stdout);
    // A duplicate of the real standard output descriptor, kept so that dup2 can put it back
    // afterwards.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    action();
    // Pushes whatever `action` left in the stdio buffer into the file while descriptor 1 still
    // points there.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Descriptor 1 wrote through the same open file, so reading has to start again from the
    // beginning.
    file.seek(0);
    return file.readAll();
}

}  // namespace

class HttpTransportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // Each row gives the credentials as typed and the exact bytes expected before Base64 in the
    // Authorization header. Percent signs, non-ASCII letters and a colon in the password go out as
    // plain UTF-8 with no escaping. An empty password still leaves the colon.
    void postsTheEnvelopeExactly_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("credentialBytes");
        QTest::newRow("plain") << "XwqOgssSngvq" << "secret" << QByteArray("XwqOgssSngvq:secret");
        QTest::newRow("percent and non-ASCII sent as typed")
            << "admin" << QStringLiteral("%41%%ä€:x") << QByteArray("admin:%41%%\xC3\xA4\xE2\x82\xAC:x");
        QTest::newRow("empty password") << "admin" << QString() << QByteArray("admin:");
    }
    void postsTheEnvelopeExactly() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, credentialBytes);
        ScriptedServer server;
        // The reply is queued before the post so that the server can answer the single request.
        server.QueueBody("{\"result\":\"ok\",\"content\":\"portnum:4;\"}");
        const QString body = requests::TxSms(QStringLiteral("123"), QStringLiteral("-1"),
                                             SmsEncoding::Ucs2, QStringLiteral("Grüße ☎"));
        QByteArray reply;

        // `false` turns the debug trace off, and the URL is the TaskHandle endpoint rather than
        // QueryInfo.
        const int result = PostRequest({user, password}, WideToUtf8(body), reply, false,
                                       WideToUtf8(EndpointUrl(Endpoint::TaskHandle, server.Address())));

        QCOMPARE(result, 0);
        QCOMPARE(reply, QByteArray("{\"result\":\"ok\",\"content\":\"portnum:4;\"}"));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest& request = requests[0];
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.path, std::string("/API/TaskHandle"));
        // The body on the wire equals the UTF-8 of the built request, so the non-ASCII message
        // text is sent unchanged.
        QCOMPARE(QByteArray::fromStdString(request.body), body.toUtf8());
        QCOMPARE(request.Header("Content-Type"), std::string("application/json;charset=UTF-8"));
        // Counting names without regard to case proves exactly one Content-Type header went out,
        // not a default one plus the JSON one.
        QCOMPARE(std::count_if(request.headers.begin(), request.headers.end(),
                               [](const auto& header) {
                                   return QByteArray::fromStdString(header.first).toLower() == "content-type";
                               }),
                 1);
        // Basic scheme over "user:password"; for example, "admin" with an empty password gives the
        // Base64 of "admin:".
        QCOMPARE(QByteArray::fromStdString(request.Header("Authorization")),
                 "Basic " + credentialBytes.toBase64());
    }

    void eachExchangeUsesANewConnection() {
        ScriptedServer server;
        server.QueueBody("one");
        server.QueueBody("two");
        QByteArray first;
        QByteArray second;
        QCOMPARE(PostRequest({QStringLiteral("u"), QStringLiteral("p")}, "{}", first, false,
                             QueryUrl(server.Address())), 0);
        QCOMPARE(PostRequest({QStringLiteral("u"), QStringLiteral("p")}, "{}", second, false,
                             QueryUrl(server.Address())), 0);
        QCOMPARE(first, QByteArray("one"));
        QCOMPARE(second, QByteArray("two"));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        // Different REMOTE_PORT values in the two records show that the second exchange did not
        // reuse the first connection.
        QVERIFY(requests[0].Header("REMOTE_PORT") != requests[1].Header("REMOTE_PORT"));
        // Credentials are already sent on the first exchange.
        QVERIFY(!requests[0].Header("Authorization").empty());
    }

    void bodyEndsAtItsFirstZeroByte() {
        ScriptedServer server;
        server.QueueBody("ok");
        QByteArray reply;
        // The body is given as 8 bytes with a zero inside. Only the 4 bytes before the zero reach
        // the server, so the body is treated as zero-terminated text.
        QCOMPARE(PostRequest({}, QByteArray("{\"a\"\0:1}", 8), reply, false, QueryUrl(server.Address())), 0);
        QCOMPARE(server.Requests().at(0).body, std::string("{\"a\""));
    }

    void replyBytesAreKeptAsReceived() {
        ScriptedServer server;
        // 36 bytes, including a byte that is not valid UTF-8 and a zero byte followed by "tail".
        const std::string raw("{\"result\":\"ok\xFF\",\"content\":\"x\"}\0tail", 36);
        server.QueueBody(raw);
        QByteArray reply;
        QCOMPARE(PostRequest({}, "{}", reply, false, QueryUrl(server.Address())), 0);
        // The reply buffer keeps all 36 bytes, including the zero and what follows it.
        QCOMPARE(reply, QByteArray::fromStdString(raw));
        // Converting to text replaces the invalid byte with U+FFFD and stops at the zero byte, so
        // "tail" is dropped.
        QCOMPARE(Utf8ToWide(reply), QStringLiteral("{\"result\":\"ok\uFFFD\",\"content\":\"x\"}"));
    }

    // An HTTP 401 still counts as a finished exchange: PostRequest returns 0 with the page as the
    // reply, and it is CheckReply that rejects it.
    void refusalPageIsAReplyThatFailsTheCheck() {
        ScriptedServer server;
        const QByteArray page = "<html><body>401 Unauthorized</body></html>";
        server.Queue({401, page.toStdString(), {}, false});
        QByteArray reply;

        QCOMPARE(PostRequest({QStringLiteral("u"), QStringLiteral("wrong")}, "{}", reply, false,
                             QueryUrl(server.Address())), 0);
        QCOMPARE(reply, page);

        TempWorkDir dir;
        // The fixed clock makes the time stamp in the log line known in advance.
        RunLog log(dir.Dir(), FixedClock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
        QString text = Utf8ToWide(reply);
        // CheckReply returns -1 and writes the page to runlog.txt as one UTF-16LE line. The file
        // starts with a byte order mark, and the line is the time stamp, three spaces and the
        // page, ended by CR LF.
        QCOMPARE(CheckReply(text, log), -1);
        QCOMPARE(dir.ReadBytes(QStringLiteral("runlog.txt")),
                 QByteArray(kUtf16LeByteOrderMark) +
                     ToUtf16Le(QStringLiteral("2026-01-02 03:04:05   ") + QString::fromUtf8(page) +
                               QStringLiteral("\r\n")));
    }

    void failuresGiveLibcurlCodesAndNoReply_data() {
        // Kind 0 posts to a RefusingPort. Kind 1 posts to a server whose scripted reply ends the
        // connection without an answer. Each kind maps to its own libcurl code.
        QTest::addColumn<int>("kind");  // 0 refused, 1 closed without answer
        QTest::addColumn<int>("code");
        QTest::newRow("connection refused") << 0 << int(CURLE_COULDNT_CONNECT);
        QTest::newRow("closed without an answer") << 1 << int(CURLE_GOT_NOTHING);
    }
    void failuresGiveLibcurlCodesAndNoReply() {
        QFETCH(int, kind);
        QFETCH(int, code);
        RefusingPort refusing;
        ScriptedServer server;
        // Only used when kind is 1.
        server.Queue({200, "ok", {}, true});
        const QString address = kind == 0 ? refusing.Address() : server.Address();
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(PostRequest({}, "{}", reply, false, QueryUrl(address)), code);
        // Both failures come back within two seconds, well short of the timeout waited for in the
        // next case.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(reply.isEmpty());
    }

    // A StalledListener yields CURLE_OPERATION_TIMEDOUT after about three seconds. The window from
    // 2800 to 6000 ms allows for scheduling slack.
    void listenerThatNeverAcceptsTimesOutAfterThreeSeconds() {
        StalledListener listener;
        QByteArray reply;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(PostRequest({}, "{}", reply, false, QueryUrl(listener.Address())),
                 int(CURLE_OPERATION_TIMEDOUT));
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed >= 2800 && elapsed < 6000, qPrintable(QString::number(elapsed)));
        QVERIFY(reply.isEmpty());
    }

    // With debug on, the trace on standard output tags each part of the exchange. The
    // Authorization value is printed as ***, and neither the Base64 credentials nor the raw
    // password appear anywhere.
    void debugTraceShowsTheExchangeWithoutCredentials() {
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\"}");
        QByteArray reply;
        const QByteArray printed = CaptureStdout([&] {
            PostRequest({QStringLiteral("admin"), QStringLiteral("s3cret")}, "{\"event\":\"getportinfo\"}",
                        reply, true, QueryUrl(server.Address()));
        });
        QVERIFY2(printed.contains("[HEADER_OUT]POST /API/QueryInfo HTTP/1.1\r\n"), printed);
        QVERIFY(printed.contains("\r\nAuthorization: ***\r\n"));
        // The trace holds the header block exactly as it went out.
        QVERIFY(printed.contains("\r\nContent-Type:application/json;charset=UTF-8\r\n"));
        QVERIFY(printed.contains("[DATA_OUT]{\"event\":\"getportinfo\"}\n"));
        // The incoming status line is followed by the newline the trace adds after each part, as
        // with the DATA lines.
        QVERIFY(printed.contains("[HEADER_IN]HTTP/1.1 200 OK\r\n\n"));
        QVERIFY(printed.contains("[DATA_IN]{\"result\":\"ok\"}\n"));
        QVERIFY(!printed.contains(QByteArray("admin:s3cret").toBase64()));
        QVERIFY(!printed.contains("s3cret"));
    }

    // With debug off, standard output gets nothing, even though the exchange succeeds.
    void withoutDebugNothingIsPrinted() {
        ScriptedServer server;
        server.QueueBody("ok");
        QByteArray reply;
        const QByteArray printed = CaptureStdout([&] {
            PostRequest({QStringLiteral("admin"), QStringLiteral("s3cret")}, "{}", reply, false,
                        QueryUrl(server.Address()));
        });
        QCOMPARE(printed, QByteArray());
        QCOMPARE(reply, QByteArray("ok"));
    }

    // The credentials go to the gateway only, whatever the environment says.
    void theEnvironmentsProxyIsNeverUsed_data() {
        // Each row points one proxy variable at a second ScriptedServer and empties NO_PROXY, so
        // honouring the variable would send the request there.
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("http_proxy") << QByteArray("http_proxy");
        QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY");
    }
    void theEnvironmentsProxyIsNeverUsed() {
        QFETCH(QByteArray, variable);
        ScriptedServer gateway;
        gateway.QueueBody("{\"result\":\"ok\"}");
        ScriptedServer proxy;
        proxy.QueueBody("{\"result\":\"ok\",\"content\":\"from the proxy\"}");
        qputenv(variable.constData(), "http://" + proxy.Address().toUtf8());
        qputenv("NO_PROXY", "");
        QByteArray reply;

        const int result = PostRequest({QStringLiteral("u"), QStringLiteral("p")}, "{}", reply, false,
                                       QueryUrl(gateway.Address()));
        // The variables are unset before the checks, so a failing QCOMPARE cannot leave them set
        // for later cases.
        qunsetenv(variable.constData());
        qunsetenv("NO_PROXY");

        QCOMPARE(result, 0);
        QCOMPARE(reply, QByteArray("{\"result\":\"ok\"}"));
        QCOMPARE(gateway.Requests().size(), size_t(1));
        // The gateway got the one request and the would-be proxy none.
        QCOMPARE(proxy.Requests().size(), size_t(0));
    }

    // Only HTTP reaches a gateway: a URL of another kind (the test console
    // posts to whatever is typed) neither reads a local file nor talks to
    // another service.
    void urlsOtherThanHttpAreRefused_data() {
        // Three schemes: file, dict and gopher.
        QTest::addColumn<QString>("scheme");
        QTest::newRow("file") << "file";
        QTest::newRow("dict") << "dict";
        QTest::newRow("gopher") << "gopher";
    }
    void urlsOtherThanHttpAreRefused() {
        QFETCH(QString, scheme);
        TempWorkDir dir;
        QFile secret(dir.FilePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("the operator's secret");
        secret.close();
        ScriptedServer server;
        server.QueueBody("{\"result\":\"ok\"}");
        // The file URL names a real file holding text, and the other schemes name the live server.
        // A request that got through would show up either as that text in the reply or in the
        // server's records.
        const QString url = scheme == u"file" ? QStringLiteral("file://") + secret.fileName()
                                              : scheme + QStringLiteral("://") + server.Address() + u'/';
        QByteArray reply;

        // Refused with CURLE_UNSUPPORTED_PROTOCOL before anything is sent or read.
        QCOMPARE(PostRequest({}, "{}", reply, false, url.toUtf8()), int(CURLE_UNSUPPORTED_PROTOCOL));

        QCOMPARE(reply, QByteArray());
        QCOMPARE(server.Requests().size(), size_t(0));
    }

    // Boundary pair: exactly kMaxReplyBytes succeeds, and one byte more ends with kReplyTooLarge.
    void aReplyPastTheCapEndsTheExchange_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<int>("result");
        QTest::newRow("at the cap") << kMaxReplyBytes << 0;
        QTest::newRow("one byte more") << kMaxReplyBytes + 1 << kReplyTooLarge;
    }
    void aReplyPastTheCapEndsTheExchange() {
        QFETCH(qsizetype, size);
        QFETCH(int, result);
        ScriptedServer server;
        server.QueueBody(std::string(size_t(size), 'x'));
        QByteArray reply;

        QCOMPARE(PostRequest({}, "{}", reply, false, QueryUrl(server.Address())), result);

        // Even when the exchange is cut off, the buffer never grows beyond the cap.
        QVERIFY(reply.size() <= kMaxReplyBytes);
        if (result == 0) QCOMPARE(reply.size(), size);
    }

    // WriteReply is called the way libcurl calls a write callback. With size 1 and count 3 it
    // appends the 3 bytes and returns 3. A null buffer or null block returns any other count,
    // which libcurl treats as a write error.
    void writeReplyRefusesAMissingBuffer() {
        char block[] = "abc";
        QByteArray reply = "x";
        QCOMPARE(WriteReply(block, 1, 3, &reply), size_t(3));
        QCOMPARE(reply, QByteArray("xabc"));
        QVERIFY(WriteReply(block, 1, 3, nullptr) != size_t(3));
        QVERIFY(WriteReply(nullptr, 1, 3, &reply) != size_t(3));
    }
};

QTEST_GUILESS_MAIN(HttpTransportTest)
#include "tst_http_transport.moc"
