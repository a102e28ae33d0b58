/*
 * Runs the real raw command, which posts one event body and prints the gateway's reply exactly as
 * received. The tests check that the event and the reply pass through byte for byte, including
 * non-UTF-8 bytes and trailing whitespace. They also check the default path and event, the Basic
 * Authorization header built from the user and the password (or the first stdin line), exit code 1
 * on a transport failure, and exit code 2 on bad usage.
 */
#include <QtTest>

#include "cli_runner.h"
#include "dead_ends.h"
#include "scripted_server.h"

class CliRawTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postsTheEventAndPrintsTheReplyByteForByte() {
        ScriptedServer server;
        // The explicit length of 40 covers the whole literal, including the non-UTF-8 byte and the
        // trailing CRLF, all of which stdout must reproduce.
        const std::string reply("{\"result\":\"ok\",\"content\":\"A:2;B:0,\xFF;\"}\r\n", 40);
        server.QueueBody(reply);
        // Escaped quotes, a non-ASCII character and trailing spaces must all reach the server
        // unchanged.
        const QByteArray event = "{\"event\":\"x\", \"m\":\"say \\\"hi\\\" ☎\"}  ";

        // A password with a non-ASCII letter and a percent sign shows that credentials are encoded
        // as raw UTF-8 before Base64, with no percent-encoding.
        const CliRun run = RunCli({QStringLiteral("--server"), server.Address(), QStringLiteral("--user"),
                                   QStringLiteral("op"), QStringLiteral("raw"), QString::fromUtf8(event)},
                                  {QStringLiteral("pä%ss"), {}, {}});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray::fromStdString(reply));
        QCOMPARE(run.err, QByteArray());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        // Without --url, the event is posted to /API/QueryInfo even when it is not getportinfo.
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(QByteArray::fromStdString(requests[0].body), event);
        QCOMPARE(QByteArray::fromStdString(requests[0].Header("Authorization")),
                 "Basic " + QByteArray("op:p\xC3\xA4%ss").toBase64());
    }

    // With no event, raw posts getportinfo. With --password-stdin, the password is the first stdin
    // line, and the CliInput password and the later lines are ignored.
    void defaultsToGetPortInfoAndTakesAUrlAndAPasswordFromStdin() {
        ScriptedServer server;
        server.QueueBody("first");
        server.QueueBody("second");
        const CliRun byDefault = RunCli({QStringLiteral("--server"), server.Address(), QStringLiteral("raw")},
                                        {QStringLiteral("pw"), {}, {}});
        const CliRun toTaskHandle =
            RunCli({QStringLiteral("--server"), server.Address(), QStringLiteral("--password-stdin"),
                    QStringLiteral("raw"), QStringLiteral("--url"),
                    QStringLiteral("http://%1/API/TaskHandle").arg(server.Address()), QStringLiteral("not json")},
                   {QStringLiteral("ignored"), "from stdin\nsecond line\n", {}});

        QCOMPARE(byDefault.exitCode, 0);
        QCOMPARE(byDefault.out, QByteArray("first"));
        QCOMPARE(toTaskHandle.exitCode, 0);
        QCOMPARE(toTaskHandle.out, QByteArray("second"));
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, std::string("{\"event\":\"getportinfo\"}"));
        // Without --user, the header's user part is the fixed name shown here.
        QCOMPARE(QByteArray::fromStdString(requests[0].Header("Authorization")),
                 "Basic " + QByteArray("XwqOgssSngvq:pw").toBase64());
        QCOMPARE(requests[1].path, std::string("/API/TaskHandle"));
        QCOMPARE(requests[1].body, std::string("not json"));
        QCOMPARE(QByteArray::fromStdString(requests[1].Header("Authorization")),
                 "Basic " + QByteArray("XwqOgssSngvq:from stdin").toBase64());
    }

    // Nothing accepts connections on the RefusingPort address, so the post fails and the CLI must
    // print its post error and exit with 1.
    void transportFailureSaysSoAndExitsOne() {
        RefusingPort refusing;
        const CliRun run = RunCli({QStringLiteral("--server"), refusing.Address(), QStringLiteral("raw")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray("post return error!\n"));
    }

    // Each row has to be rejected during parsing. "--pasword" is misspelled on purpose, so it
    // counts as an unknown option.
    void badUsageExitsTwo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("fly")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--pasword"), QStringLiteral("x"), QStringLiteral("raw")};
        QTest::newRow("server without value") << QStringList{QStringLiteral("--server")};
        QTest::newRow("url without value") << QStringList{QStringLiteral("raw"), QStringLiteral("--url")};
        QTest::newRow("two events") << QStringList{QStringLiteral("raw"), QStringLiteral("a"), QStringLiteral("b")};
    }
    void badUsageExitsTwo() {
        QFETCH(QStringList, args);
        // 127.0.0.1:9 must never be reached: every case fails before posting.
        const CliRun run = RunCli(QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:9")} + args);
        QCOMPARE(run.exitCode, 2);
        // Usage text may go to either stream, so the test only requires that something was
        // printed.
        QVERIFY(!run.err.isEmpty() || !run.out.isEmpty());
    }

    // The top-level help must also name the password environment variable.
    void helpDescribesRaw() {
        const CliRun top = RunCli({QStringLiteral("--help")});
        const CliRun raw = RunCli({QStringLiteral("raw"), QStringLiteral("--help")});
        QCOMPARE(top.exitCode, 0);
        QVERIFY(top.out.contains("raw [--url URL] [EVENT]"));
        QVERIFY(top.out.contains("VUVOZAZ_PASSWORD"));
        QCOMPARE(raw.exitCode, 0);
        QVERIFY(raw.out.contains("raw [--url URL] [EVENT]"));
    }
};

QTEST_GUILESS_MAIN(CliRawTest)
#include "tst_cli_raw.moc"
