/*
 * Tests ExchangeQueue, which runs exchanges one at a time and hands each outcome back through the
 * event loop to a callback tied to a context object. Ask queues a QueryInfo exchange whose
 * callback records the outcome's failure. The cases check that exchanges run in the order asked
 * and that Current reports a running exchange. They also check that Cancel ends both running and
 * waiting work, that outcomes for a destroyed context are dropped, and that destroying the queue
 * ends an exchange in flight.
 */
#include <QtTest>
#include <memory>

#include "api/exchange_queue.h"
#include "run_log_bytes.h"
#include "scripted_server.h"
#include "test_console.h"

namespace {

using namespace std::chrono_literals;

// Asks `server` for the port states through `queue`, noting each outcome's
// failure in `failures` as it comes back on this thread.
void Ask(ExchangeQueue& queue, QObject& context, const ScriptedServer& server, RunLog& log,
         std::vector<ExchangeFailure>& failures) {
    ConnectionSettings settings;
    settings.serverIp = server.Address();
    queue.Run(
        &context, QStringLiteral("Asking"),
        [settings, &log](const ExchangeLimits& limits) {
            // The work gets the queue's limits, which carry its cancel flag, so Cancel and
            // destruction can end an exchange in flight.
            return Exchange(settings, log, Endpoint::QueryInfo, QStringLiteral("{}"), limits);
        },
        [&failures](const ExchangeOutcome& outcome) { failures.push_back(outcome.failure); });
}

}  // namespace

class ExchangeQueueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitHttpTransport(); }

    // One at a time, in the order asked, whatever each one takes.
    void exchangesRunInTheOrderAsked() {
        ScriptedServer server;
        // The first reply is held half a second, so a quicker later exchange would overtake it if
        // the queue ran exchanges side by side.
        server.Queue({200, "{\"result\":\"ok\",\"content\":\"first\"}", 500ms, false});
        server.QueueBody("{\"result\":\"error\"}");
        server.QueueBody("{\"result\":\"ok\",\"content\":\"third\"}");
        TestConsole console;
        ExchangeQueue queue;
        QObject context;
        std::vector<ExchangeFailure> failures;

        for (int i = 0; i < 3; ++i) Ask(queue, context, server, console.session.Log(), failures);
        QVERIFY(failures.empty());  // nothing comes back before the event loop runs

        // QTRY lets the event loop start the first exchange; Current then names it by the label
        // given to Run.
        QTRY_VERIFY(queue.Current().has_value());
        QCOMPARE(queue.Current()->what, QStringLiteral("Asking"));
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), size_t(3), 10000);
        QVERIFY(!queue.Current().has_value());
        // The error body yields Rejected, and the failures arrive in the order the exchanges were
        // asked.
        QCOMPARE(failures, (std::vector<ExchangeFailure>{ExchangeFailure::None, ExchangeFailure::Rejected,
                                                         ExchangeFailure::None}));
        // Each exchange made exactly one request of its own.
        QCOMPARE(server.Requests().size(), size_t(3));
    }

    // Cancel ends the exchange in flight and those waiting; an outcome for
    // a context that is gone is dropped.
    void cancelEndsWhatRunsAndWhatWaits() {
        ScriptedServer server;
        // Only one reply is queued, held two seconds; the test cancels long before it comes.
        server.Queue({200, "{\"result\":\"ok\"}", 2s, false});
        TestConsole console;
        ExchangeQueue queue;
        QObject context;
        auto gone = std::make_unique<QObject>();
        std::vector<ExchangeFailure> failures;
        std::vector<ExchangeFailure> dropped;
        Ask(queue, context, server, console.session.Log(), failures);
        Ask(queue, context, server, console.session.Log(), failures);
        Ask(queue, *gone, server, console.session.Log(), dropped);
        // Waits until the first exchange is in flight, so Cancel meets one running exchange and
        // two waiting.
        QVERIFY(server.WaitForRequests(1, 5s));
        QElapsedTimer timer;
        timer.start();

        queue.Cancel();
        // The third exchange's context is destroyed right after Cancel, so its Cancelled outcome
        // has nowhere to go and must be dropped.
        gone.reset();

        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), size_t(2), 5000);
        // Cancel must end the held request well before its two-second reply, not wait it out.
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(failures, (std::vector<ExchangeFailure>{ExchangeFailure::Cancelled, ExchangeFailure::Cancelled}));
        // Gives any late outcome for the destroyed context time to arrive before the check.
        QTest::qWait(100);
        QVERIFY(dropped.empty());
        // The two waiting exchanges never reached the server.
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    void destroyingTheQueueEndsAWaitWithinASecond() {
        ScriptedServer server;
        server.Queue({200, "{\"result\":\"ok\"}", 3s, false});
        TestConsole console;
        auto queue = std::make_unique<ExchangeQueue>();
        QObject context;
        std::vector<ExchangeFailure> failures;
        Ask(*queue, context, server, console.session.Log(), failures);
        QVERIFY(server.WaitForRequests(1, 5s));
        QElapsedTimer timer;
        timer.start();

        queue.reset();

        // The destructor returns within a second, well before the three-second reply, so it ends
        // the exchange in flight rather than waiting for it.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(ExchangeQueueTest)
#include "tst_exchange_queue.moc"
