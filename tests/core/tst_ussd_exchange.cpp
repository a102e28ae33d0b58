/*
 * Checks the USSD send and receive calls against a scripted HTTP server. Each test queues one
 * reply body, builds a console whose gateway address is that server and whose USSD port is chosen,
 * makes one call, then checks four things: the outcome, the texts the notifier recorded, the
 * requests the server saw, and whether runlog.txt was written. The rows of each `_data` method
 * feed the test of the same name through QFETCH. initTestCase runs InitHttpTransport once, before
 * any test sends a request.
 */
#include <QtTest>

#include "dead_ends.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "temp_work_dir.h"
#include "test_console.h"
#include "ussd/ussd_exchange.h"

namespace {

const QString kUnavailable = QStringLiteral("The port is unavailable!");
const QString kEnterMessage = QStringLiteral("Please enter message!");
const QString kPostError =
    QStringLiteral("Post error! Please check the connection with the device!");
// The value `shown` holds before a receive, so a test can tell whether the call replaced it.
const QString kOldAnswer = QStringLiteral("old answer");
// What follows the content key in a reply, up to the end of the reply.
const std::string kContentKey = "{\"result\":\"ok\",\"content\":\"";

// A gateway of four ports: 1 idle, 2 Need PUK, 3 unusable, 4 Need PIN.
// Ports 5 to 32 stay unusable, as no reply mentioned them.
PortStatus FourPorts() {
    PortStatus ports;
    ports.connected = true;
    ports.portCount = 4;
    // Index i holds the state of port i + 1.
    const std::array<std::uint16_t, 4> states{0, 15, 11, 14};
    std::copy(states.begin(), states.end(), ports.portState.begin());
    return ports;
}

// The text goes in exactly as given, so callers pass it already escaped as the body should carry
// it.
std::string TxUssdBody(int port, const std::string& ussd) {
    return "{\"event\":\"txussd\",\"port\":\"" + std::to_string(port) + "\",\"ussd\":\"" + ussd +
           "\"}";
}

std::string RxUssdBody(int port) {
    return "{\"event\":\"rxussd\",\"port\":\"" + std::to_string(port) + "\"}";
}

// A console connected to `address` with the four ports above, its USSD port
// chosen as the dialog chooses it (port 0: nothing selected).
struct Console : TestConsole {
    Console(const QString& address, int port) {
        session.Settings().Store({address, QStringLiteral("op"), QStringLiteral("pw")});
        session.Ports() = FourPorts();
        // The index is zero-based, so port 0 passes -1, which selects nothing.
        SelectUssdPort(session, port - 1);
    }
};

}  // namespace

// Registered so the two outcome enums can be QTest data columns.
Q_DECLARE_METATYPE(UssdSendOutcome)
Q_DECLARE_METATYPE(UssdReplyOutcome)

class UssdExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // Only gateways of 4, 8, 16 or 32 ports get choices; any other count, 0 and 64 included, gives
    // an empty list.
    void portChoicesFollowTheGatewaySize_data() {
        QTest::addColumn<int>("portCount");
        QTest::addColumn<int>("choices");  // "1" up to this, in ascending order
        QTest::newRow("4 ports") << 4 << 4;
        QTest::newRow("8 ports") << 8 << 8;
        QTest::newRow("16 ports") << 16 << 16;
        QTest::newRow("32 ports") << 32 << 32;
        QTest::newRow("2 ports") << 2 << 0;
        QTest::newRow("6 ports") << 6 << 0;
        QTest::newRow("no count yet") << 0 << 0;
        QTest::newRow("64 ports") << 64 << 0;
    }
    void portChoicesFollowTheGatewaySize() {
        QFETCH(int, portCount);
        QFETCH(int, choices);

        QStringList expected;  // "9" before "10": in number order, not sorted as text
        for (int port = 1; port <= choices; ++port) expected << QString::number(port);

        QCOMPARE(UssdPortChoices(portCount), expected);
    }

    // The stored port is index + 1, or 0 for -1, and the call returns true only when that differs
    // from the port held before. For example, before 1 with index 0 stores 1 again and returns
    // false.
    void selectingAPortTellsWhetherItChanged_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("first choice at program start") << 0 << 0 << 1 << true;
        QTest::newRow("the same port again") << 1 << 0 << 1 << false;
        QTest::newRow("another port") << 1 << 2 << 3 << true;
        QTest::newRow("the last of 32") << 3 << 31 << 32 << true;
        QTest::newRow("nothing selected after a port") << 3 << -1 << 0 << true;
        QTest::newRow("nothing selected, as before") << 0 << -1 << 0 << false;
    }
    void selectingAPortTellsWhetherItChanged() {
        QFETCH(int, before);
        QFETCH(int, index);
        QFETCH(int, after);
        QFETCH(bool, changed);
        // The constructor has already selected `before`, so `changed` is measured against it.
        Console console(QStringLiteral("127.0.0.1:1"), before);

        QCOMPARE(SelectUssdPort(console.session, index), changed);
        QCOMPARE(int(console.session.UssdPort()), after);
    }

    // The checks run in a fixed order: port state, then empty text, then length. An unusable port
    // with an empty text is reported as unavailable. Need PIN and Need PUK ports pass, port 0
    // skips the state check, and 255 characters is the longest accepted text.
    void sendChecksPortAndTextFirst_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: every check passes and the request goes out
        const QString code = QStringLiteral("*100#");
        QTest::newRow("unusable port") << 3 << code << kUnavailable;
        QTest::newRow("unusable port comes before an empty text") << 3 << QString() << kUnavailable;
        QTest::newRow("a port the gateway does not have") << 5 << code << kUnavailable;
        QTest::newRow("Need PIN port") << 4 << code << "";
        QTest::newRow("Need PUK port") << 2 << code << "";
        QTest::newRow("no port: no status check") << 0 << code << "";
        QTest::newRow("empty text") << 1 << QString() << kEnterMessage;
        QTest::newRow("256 characters")
            << 1 << QString(256, u'1') << "USSD text is too long, 255 characters max!";
        QTest::newRow("255 characters") << 1 << QString(255, u'1') << "";
    }
    void sendChecksPortAndTextFirst() {
        QFETCH(int, port);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedServer server;
        // A reply is queued even for rows that stop early, so an empty request list shows that
        // nothing went out.
        server.QueueBody(kContentKey + "result:1\"}");
        Console console(server.Address(), port);

        const UssdSendOutcome outcome = SendUssd(console.session, text);

        const auto requests = server.Requests();
        if (message.isEmpty()) {
            QCOMPARE(outcome, UssdSendOutcome::Sent);
            QCOMPARE(console.notifier.texts, QStringList());
            QCOMPARE(requests.size(), size_t(1));
            QCOMPARE(requests[0].path, std::string("/API/TaskHandle"));
            QCOMPARE(requests[0].body, TxUssdBody(port, text.toStdString()));
        } else {
            QCOMPARE(outcome, UssdSendOutcome::Stopped);
            QCOMPARE(console.notifier.texts, QStringList{message});
            QVERIFY(requests.empty());
        }
        // Neither a stop at a check nor a sent request writes to the run log.
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    // Quotes, line feeds and backslashes are escaped JSON-style. For example, *1, line feed, 2,
    // backslash, # goes out as *1\n2\\# with each escape written out.
    void sendEscapesTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::string>("ussd");  // as the body carries it
        QTest::newRow("double quotes")
            << QStringLiteral("say \"hi\"") << std::string("say \\\"hi\\\"");
        QTest::newRow("a line break and a backslash")
            << QStringLiteral("*1\n2\\#") << std::string("*1\\n2\\\\#");
    }
    void sendEscapesTheText() {
        QFETCH(QString, text);
        QFETCH(std::string, ussd);
        ScriptedServer server;
        server.QueueBody(kContentKey + "result:1\"}");
        Console console(server.Address(), 1);

        QCOMPARE(SendUssd(console.session, text), UssdSendOutcome::Sent);

        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].body, TxUssdBody(1, ussd));
    }

    // The send result is read after the first colon of the content, or from its start when there
    // is no colon. It is parsed as a leading integer and counts only if it equals 1. So " +1" and
    // "1:0" succeed, while "10", "x1" and "b:1" (after "a:") fail.
    void sendReadsTheGatewaysResult_data() {
        QTest::addColumn<std::string>("content");  // the reply after the content key
        QTest::addColumn<UssdSendOutcome>("outcome");
        QTest::addColumn<QString>("answer");
        const QString succeed = QStringLiteral("Send ussd succeed!");
        const QString failed = QStringLiteral("Send ussd failed!");
        QTest::newRow("1 after the first colon")
            << std::string("result:1\"}") << UssdSendOutcome::Sent << succeed;
        QTest::newRow("0") << std::string("result:0\"}") << UssdSendOutcome::NotSent << failed;
        QTest::newRow("2") << std::string("result:2\"}") << UssdSendOutcome::NotSent << failed;
        QTest::newRow("10") << std::string("result:10\"}") << UssdSendOutcome::NotSent << failed;
        QTest::newRow("no digit") << std::string("result:\"}") << UssdSendOutcome::NotSent
                                  << failed;
        QTest::newRow("a letter before the 1")
            << std::string("result:x1\"}") << UssdSendOutcome::NotSent << failed;
        QTest::newRow("blank and sign before the 1")
            << std::string("result: +1\"}") << UssdSendOutcome::Sent << succeed;
        QTest::newRow("only the first colon counts")
            << std::string("result:1:0\"}") << UssdSendOutcome::Sent << succeed;
        QTest::newRow("only the first colon counts, the other way")
            << std::string("a:b:1\"}") << UssdSendOutcome::NotSent << failed;
        QTest::newRow("no colon, starting with 1")
            << std::string("1\"}") << UssdSendOutcome::Sent << succeed;
        QTest::newRow("no colon, starting with 0")
            << std::string("0 of 1\"}") << UssdSendOutcome::NotSent << failed;
    }
    void sendReadsTheGatewaysResult() {
        QFETCH(std::string, content);
        QFETCH(UssdSendOutcome, outcome);
        QFETCH(QString, answer);
        ScriptedServer server;
        server.QueueBody(kContentKey + content);
        Console console(server.Address(), 1);

        QCOMPARE(SendUssd(console.session, QStringLiteral("*100#")), outcome);

        // A gateway result of either kind is reported through the returned outcome and
        // UssdSendAnswer, never through the notifier.
        QCOMPARE(UssdSendAnswer(outcome), answer);
        QCOMPARE(console.notifier.texts, QStringList());
        QVERIFY(!console.dir.Exists(QStringLiteral("runlog.txt")));
    }

    // The answer is cut at the first semicolon that is not in first place, runs up to the first
    // quote-brace pair, and has each LF turned into CR LF. Anything shorter than two characters
    // counts as no answer. For example, "h;say \"}now" gives "say ", and ";" alone gives nothing.
    void receiveReadsTheAnswer_data() {
        QTest::addColumn<std::string>("content");  // the reply after the content key
        QTest::addColumn<QString>("answer");       // null: no answer, the old one stays
        QTest::newRow("head dropped") << std::string("x;Balance 5.00\"}") << "Balance 5.00";
        QTest::newRow("LF becomes CR LF")
            << std::string("port:2;Menu\n1 Balance\n\"}") << "Menu\r\n1 Balance\r\n";
        QTest::newRow("only the first semicolon ends the head")
            << std::string("port:2;a;b\"}") << "a;b";
        QTest::newRow("a semicolon in first place is part of the answer")
            << std::string(";abc\"}") << ";abc";
        QTest::newRow("no semicolon, no head") << std::string("ok\"}") << "ok";
        QTest::newRow("up to the first closing pair") << std::string("h;say \"}now\"}") << "say ";
        QTest::newRow("two characters") << std::string("h;ab\"}") << "ab";
        QTest::newRow("one character") << std::string("h;a\"}") << QString();
        QTest::newRow("empty answer") << std::string("port:2;\"}") << QString();
        QTest::newRow("no closing pair") << std::string("h;Balance 5.00\"") << QString();
        QTest::newRow("a lone semicolon") << std::string(";\"}") << QString();
    }
    void receiveReadsTheAnswer() {
        QFETCH(std::string, content);
        QFETCH(QString, answer);
        ScriptedServer server;
        server.QueueBody(kContentKey + content);
        Console console(server.Address(), 2);
        // Answered replaces this text; NoAnswer and Stopped leave it as it was.
        QString shown = kOldAnswer;

        const UssdReplyOutcome outcome = ReceiveUssdReply(console.session, shown);

        QCOMPARE(outcome,
                 answer.isNull() ? UssdReplyOutcome::NoAnswer : UssdReplyOutcome::Answered);
        QCOMPARE(shown, answer.isNull() ? kOldAnswer : answer);
        QCOMPARE(console.notifier.texts, QStringList());
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        QCOMPARE(requests[0].body, RxUssdBody(2));
    }

    // Receive has no text to check, only the port. Port 7 lies beyond the four reported ports and
    // is unusable. Port 0 is asked for with 0 in the body.
    void receiveChecksOnlyThePort_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("asks");
        QTest::newRow("unusable port") << 3 << false;
        QTest::newRow("a port the gateway does not have") << 7 << false;
        QTest::newRow("Need PIN port") << 4 << true;
        QTest::newRow("no port") << 0 << true;
    }
    void receiveChecksOnlyThePort() {
        QFETCH(int, port);
        QFETCH(bool, asks);
        ScriptedServer server;
        server.QueueBody(kContentKey + "port:0;Balance 5.00\"}");
        Console console(server.Address(), port);
        QString shown = kOldAnswer;

        const UssdReplyOutcome outcome = ReceiveUssdReply(console.session, shown);

        const auto requests = server.Requests();
        if (asks) {
            QCOMPARE(outcome, UssdReplyOutcome::Answered);
            QCOMPARE(shown, QStringLiteral("Balance 5.00"));
            QCOMPARE(requests.size(), size_t(1));
            QCOMPARE(requests[0].body, RxUssdBody(port));
        } else {
            QCOMPARE(outcome, UssdReplyOutcome::Stopped);
            QCOMPARE(shown, kOldAnswer);
            QCOMPARE(console.notifier.texts, QStringList{kUnavailable});
            QVERIFY(requests.empty());
        }
    }

    // An unreachable gateway is told as a post error and logged with a line naming the call; note
    // the blank before "!" in the receive line. A reply whose result is "error" is told as a
    // decode error, and the whole reply body is logged.
    void failuresAreToldAndLogged_data() {
        QTest::addColumn<bool>("send");          // false: receive
        QTest::addColumn<std::string>("reply");  // empty: the gateway cannot be reached
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("logged");
        const std::string refused = "{\"result\":\"error\",\"content\":\"result:1\"}";
        QTest::newRow("send, unreachable")
            << true << std::string() << kPostError << QStringLiteral("post error in SendUSSD!\r\n");
        QTest::newRow("receive, unreachable") << false << std::string() << kPostError
                                              << QStringLiteral("post error in RecvUSSD !\r\n");
        QTest::newRow("send, refused") << true << refused << QStringLiteral("Decode error!")
                                       << QString::fromStdString(refused);
        QTest::newRow("receive, refused") << false << refused << QStringLiteral("Decode error!")
                                          << QString::fromStdString(refused);
    }
    void failuresAreToldAndLogged() {
        QFETCH(bool, send);
        QFETCH(std::string, reply);
        QFETCH(QString, told);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(reply);
        RefusingPort refusing;
        // An empty reply means the console is pointed at a port that refuses connections, so the
        // scripted server gets no request.
        Console console(reply.empty() ? refusing.Address() : server.Address(), 1);
        QString shown = kOldAnswer;

        if (send) {
            QCOMPARE(SendUssd(console.session, QStringLiteral("*100#")), UssdSendOutcome::Stopped);
        } else {
            QCOMPARE(ReceiveUssdReply(console.session, shown), UssdReplyOutcome::Stopped);
        }

        QCOMPARE(console.notifier.texts, QStringList{told});
        QCOMPARE(shown, kOldAnswer);
        // The whole file must match exactly the bytes RunLogBytesAtFixedTime builds from this
        // single entry.
        QCOMPARE(console.dir.ReadBytes(QStringLiteral("runlog.txt")),
                 RunLogBytesAtFixedTime({logged}));
    }
};

// The test runs without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(UssdExchangeTest)
#include "tst_ussd_exchange.moc"
