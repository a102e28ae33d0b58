/*
 * Checks ResultPoller, which asks the gateway about each task slot still Sending and updates that
 * slot from the reply. Console, built on TestConsole, stores settings that point at a
 * ScriptedServer. SetSlot fills a slot under the task table's lock, and SlotCopy reads it back
 * under the same lock. RunPass runs one pass on the caller's thread, while Start runs passes on
 * another thread with a pause between them. Cases check the request bodies, slot state, result
 * count and text, the run log and the notifier, and that destroying a running poller stops
 * quickly.
 */
#include <QtTest>
#include <chrono>

#include "api/utf16le.h"
#include "dead_ends.h"
#include "fixed_clock.h"
#include "recording_notifier.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/result_poller.h"
#include "temp_work_dir.h"
#include "test_console.h"

// Registers SlotState so that it can serve as a QFETCH column.
Q_DECLARE_METATYPE(SlotState)

namespace {

using namespace std::chrono_literals;


// Wraps `content` in an ok reply envelope.
std::string Reply(const std::string& content) {
    return "{\"result\":\"ok\",\"content\":\"" + content + "\"}";
}

// A console on a temporary directory, set to talk to `address`.
struct Console : TestConsole {
    // Stores the server address and password "pw"; the user name keeps its default.
    explicit Console(const QString& address) {
        ConnectionSettings settings;
        settings.serverIp = address;
        settings.password = QStringLiteral("pw");
        session.Settings().Store(settings);
    }
    // Puts a number of task `taskId` in `state`, as if the compose dialog had recorded it.
    void SetSlot(int taskId, int position, const QString& number, SlotState state) {
        // The lock is held while writing, so a running poller never sees a half-written slot.
        std::lock_guard guard(session.Tasks().Lock());
        SendTaskSlot& slot = session.Tasks().Slot(taskId, position);
        slot.phoneNum = number;
        slot.message = QStringLiteral("hello");
        slot.sendTime = QStringLiteral("2016-12-08 09:05:03");
        slot.state = state;
    }
    SendTaskSlot SlotCopy(int taskId, int position) {
        std::lock_guard guard(session.Tasks().Lock());
        return session.Tasks().Slot(taskId, position);
    }
};

// The expected run log bytes for a single line at the fixed test time.
QByteArray LogOf(const QString& text) { return RunLogBytesAtFixedTime({text}); }

}  // namespace

class ResultPollerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    void aPassReadsTheReply_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<SlotState>("state");
        QTest::addColumn<int>("resultCount");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("logged");
        const QString none;
        // Content is a header of task id, count and code, then one record per number. The first
        // row ends Sended, with resultCount 2 and the text after the header as the result,
        // including the envelope's closing quote and brace.
        QTest::newRow("two final records")
            << Reply("taskid:5:2:0;1:10086:3;2:10086:4").c_str() << SlotState::Sended << 2
            << "1:10086:3;2:10086:4\"}" << none;
        QTest::newRow("one final record")
            << Reply("taskid:5:1:0;3:10086:4").c_str() << SlotState::Sended << 1 << "3:10086:4\"}" << none;
        // The count is read in 8 bits, so 258 acts as 2.
        QTest::newRow("count read in 8 bits")
            << Reply("taskid:5:258:0;1:10086:3;2:10086:4").c_str() << SlotState::Sended << 2
            << "1:10086:3;2:10086:4\"}" << none;
        // Fewer records than the count, a nonzero code, or a malformed header all leave the slot
        // Sending with nothing logged.
        QTest::newRow("one of two records")
            << Reply("taskid:5:2:0;1:10086:3").c_str() << SlotState::Sending << 0 << none << none;
        QTest::newRow("code 1") << Reply("taskid:5:1:1;1:10086:1").c_str() << SlotState::Sending << 0
                                << none << none;
        QTest::newRow("code 2") << Reply("taskid:5:2:1;1:10086:3;2:10086:2").c_str()
                                << SlotState::Sending << 0 << none << none;
        QTest::newRow("no record separator")
            << Reply("taskid:5:1:0").c_str() << SlotState::Sending << 0 << none << none;
        QTest::newRow("header of three fields")
            << Reply("taskid:5:1;1:10086:3").c_str() << SlotState::Sending << 0 << none << none;
        // A count of 0, or 256, which wraps to 0, marks the slot Failed and logs the "no result"
        // line.
        QTest::newRow("no result")
            << Reply("taskid:5:0:0;").c_str() << SlotState::Failed << 0 << none
            << "post get no result in Get_SendSMSResult!\r\n";
        QTest::newRow("count 256 is no result")
            << Reply("taskid:5:256:0;1:10086:3").c_str() << SlotState::Failed << 0 << none
            << "post get no result in Get_SendSMSResult!\r\n";
        // A reply that fails CheckReply marks the slot Failed, and that reply is the logged text.
        QTest::newRow("refused reply") << "{\"result\":\"error\"}" << SlotState::Failed << 0 << none
                                       << "{\"result\":\"error\"}";
    }
    void aPassReadsTheReply() {
        QFETCH(QString, reply);
        QFETCH(SlotState, state);
        QFETCH(int, resultCount);
        QFETCH(QString, result);
        QFETCH(QString, logged);
        ScriptedServer server;
        server.QueueBody(reply.toStdString());
        Console console(server.Address());
        console.SetSlot(5, 0, QStringLiteral("10086"), SlotState::Sending);
        ResultPoller poller(console.session);

        poller.RunPass();

        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].path, std::string("/API/QueryInfo"));
        // One querytxsms request carrying the slot's task id and number.
        QCOMPARE(requests[0].body, std::string("{\"event\":\"querytxsms\",\"taskid\":\"5\",\"num\":\"10086\"}"));
        const SendTaskSlot slot = console.SlotCopy(5, 0);
        QCOMPARE(slot.state, state);
        QCOMPARE(int(slot.resultCount), resultCount);
        QCOMPARE(slot.result, result);
        QCOMPARE(console.RunLog(), logged.isEmpty() ? QByteArray() : LogOf(logged));
        // No row sends any text to the notifier.
        QVERIFY(console.notifier.texts.isEmpty());
    }

    void pendingSlotIsAskedAgainUntilFinal() {
        ScriptedServer server;
        server.QueueBody(Reply("taskid:5:2:1;1:10086:3;2:10086:1"));
        server.QueueBody(Reply("taskid:5:2:0;1:10086:3;2:10086:4"));
        Console console(server.Address());
        console.SetSlot(5, 0, QStringLiteral("10086"), SlotState::Sending);
        ResultPoller poller(console.session);

        // The first reply carries code 1 and leaves the slot Sending. The second makes it Sended.
        // The third pass sends nothing, since no slot is Sending any more.
        poller.RunPass();
        QCOMPARE(console.SlotCopy(5, 0).state, SlotState::Sending);
        poller.RunPass();
        QCOMPARE(console.SlotCopy(5, 0).state, SlotState::Sended);
        poller.RunPass();
        QCOMPARE(server.Requests().size(), size_t(2));
    }

    // Slots Empty, Sended or Failed are not asked. Task 0 is asked before task 255 whatever order
    // they were set in. The newline in a number is escaped in the JSON, and a 300-character number
    // is sent whole.
    void onlySendingSlotsAreAskedInTableOrder() {
        ScriptedServer server;
        Console console(server.Address());
        const QString longNumber = QString(300, u'7');
        console.SetSlot(255, 49, longNumber, SlotState::Sending);
        console.SetSlot(0, 0, QStringLiteral("+49 30\n1"), SlotState::Sending);
        console.SetSlot(0, 1, QStringLiteral("empty"), SlotState::Empty);
        console.SetSlot(3, 0, QStringLiteral("sended"), SlotState::Sended);
        console.SetSlot(4, 0, QStringLiteral("failed"), SlotState::Failed);
        ResultPoller poller(console.session);

        poller.RunPass();  // the server's "unscripted" replies leave them sending

        const auto requests = server.Requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].body,
                 std::string("{\"event\":\"querytxsms\",\"taskid\":\"0\",\"num\":\"+49 30\\n1\"}"));
        QCOMPARE(requests[1].body, "{\"event\":\"querytxsms\",\"taskid\":\"255\",\"num\":\"" +
                                       longNumber.toStdString() + "\"}");
    }

    // A moment without the gateway loses no result: the slot is asked again,
    // and each run of failures is logged once.
    void aFailedExchangeIsAskedAgainAndLoggedOncePerRun() {
        ScriptedServer server;
        // A reply that ends the connection without an answer, so that the exchange fails.
        const ScriptedReply unanswered{200, {}, {}, true};
        // Replies in order: two failures, an answer that leaves the slot Sending, another failure,
        // then the final answer.
        for (const ScriptedReply& reply :
             {unanswered, unanswered, ScriptedReply{200, Reply("taskid:9:1:0;1:10086:1"), {}, false},
              unanswered, ScriptedReply{200, Reply("taskid:9:1:0;1:10086:3"), {}, false}}) {
            server.Queue(reply);
        }
        Console console(server.Address());
        console.SetSlot(9, 3, QStringLiteral("10086"), SlotState::Sending);
        ResultPoller poller(console.session);

        // Four passes keep the slot Sending, and the fifth makes it Sended.
        for (int pass = 0; pass < 4; ++pass) {
            poller.RunPass();
            QCOMPARE(console.SlotCopy(9, 3).state, SlotState::Sending);
        }
        poller.RunPass();

        QCOMPARE(console.SlotCopy(9, 3).state, SlotState::Sended);
        QCOMPARE(server.Requests().size(), size_t(5));
        const QString logged = QStringLiteral("post error in Get_SendSMSResult!\r\n");
        // Two lines are logged: one for passes 1 and 2 together, one for pass 4.
        QCOMPARE(console.RunLog(), RunLogBytesAtFixedTime({logged, logged}));
    }

    // A pass that must end by a deadline cuts its exchange short there and
    // leaves the slot as it was.
    void aDeadlineCutsAnExchangeShort() {
        ScriptedServer server;
        // The reply comes only after 2 s, while the pass's deadline is 500 ms away.
        server.Queue({200, Reply("taskid:9:1:0;1:10086:3"), 2s, false});
        Console console(server.Address());
        console.SetSlot(9, 3, QStringLiteral("10086"), SlotState::Sending);
        ResultPoller poller(console.session);
        QElapsedTimer timer;
        timer.start();

        poller.EndBy(std::chrono::steady_clock::now() + 500ms);
        poller.RunPass();

        // The pass returns in under 1 s instead of waiting for the delayed reply. The cut exchange
        // leaves the slot unchanged and logs nothing.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(console.SlotCopy(9, 3).state, SlotState::Sending);
        QCOMPARE(console.RunLog(), QByteArray());
    }

    // Recording a task never waits for the poller's exchange, and a slot
    // recorded anew meanwhile keeps its new task: the late answer was about
    // the old one.
    void recordingDoesNotWaitForAnExchange() {
        ScriptedServer server;
        // The first answer is held back 2 s, and the second comes at once.
        server.Queue({200, Reply("taskid:3:1:0;1:10086:3"), 2s, false});
        server.QueueBody(Reply("taskid:3:1:0;1:555:1"));
        Console console(server.Address());
        // Records number 10086 for task 3; the checks below read it back from slot 0 of task 3.
        console.session.Tasks().RecordTask(3, QStringLiteral("10086"), QStringLiteral("old"), console.session.Clock());
        ResultPoller poller(console.session);
        poller.Start();
        // Waits until the poller's first exchange is in flight.
        QVERIFY(server.WaitForRequests(1, 5s));
        QElapsedTimer timer;
        timer.start();

        // Records task 3 anew while that exchange is still waiting; returning in under 100 ms
        // shows it did not wait for the exchange.
        console.session.Tasks().RecordTask(3, QStringLiteral("555"), QStringLiteral("new"), console.session.Clock());

        QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
        // The second request asks about 555. The late answer about 10086 is not applied to the new
        // slot, which stays Sending with the new number and message.
        QVERIFY(server.WaitForRequests(2, 10s));
        const SendTaskSlot slot = console.SlotCopy(3, 0);
        QCOMPARE(slot.state, SlotState::Sending);
        QCOMPARE(slot.phoneNum, QStringLiteral("555"));
        QCOMPARE(slot.message, QStringLiteral("new"));
        QCOMPARE(server.Requests()[1].body, std::string("{\"event\":\"querytxsms\",\"taskid\":\"3\",\"num\":\"555\"}"));
    }

    void runningPollerFinishesASlot() {
        ScriptedServer server;
        server.QueueBody(Reply("taskid:1:1:0;1:10086:3"));
        Console console(server.Address());
        console.SetSlot(1, 0, QStringLiteral("10086"), SlotState::Sending);
        ResultPoller poller(console.session);

        poller.Start();

        // The poller's own thread finishes the slot within 3 s of Start.
        QTRY_COMPARE_WITH_TIMEOUT(console.SlotCopy(1, 0).state, SlotState::Sended, 3000);
    }

    void destroyingStopsAnExchangeInFlight() {
        ScriptedServer server;
        // The reply is held back 10 s, and the reset below must return in under 1.5 s.
        server.Queue({200, Reply("taskid:1:1:0;1:10086:3"), 10s, false});
        Console console(server.Address());
        console.SetSlot(1, 0, QStringLiteral("10086"), SlotState::Sending);
        auto poller = std::make_unique<ResultPoller>(console.session);
        poller->Start();
        QVERIFY(server.WaitForRequests(1, 5s));

        QElapsedTimer stopping;
        stopping.start();
        poller.reset();

        QVERIFY2(stopping.elapsed() < 1500, qPrintable(QString::number(stopping.elapsed())));
        // Shutting down says nothing about the number: no failure, no log line.
        QCOMPARE(console.SlotCopy(1, 0).state, SlotState::Sending);
        QCOMPARE(console.RunLog(), QByteArray());
    }

    void destroyingStopsThePause() {
        ScriptedServer server;
        Console console(server.Address());
        auto poller = std::make_unique<ResultPoller>(console.session);
        poller->Start();
        QThread::msleep(100);  // into the pause after the first, idle pass

        QElapsedTimer stopping;
        stopping.start();
        poller.reset();

        // Returns in under 300 ms. No request was made, since no slot is Sending.
        QVERIFY2(stopping.elapsed() < 300, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(server.Requests().size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(ResultPollerTest)
#include "tst_result_poller.moc"
