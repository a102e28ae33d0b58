/*
 * Runs a composer thread that records ten tasks of three numbers each, 50 ms apart, while a
 * ResultPoller runs. Meanwhile the main thread harvests results into a SendResultBox and rewrites
 * the settings. The test passes when all 30 rows arrive within 20 seconds and the first is marked
 * succeed.
 */
#include <QtTest>
#include <thread>

#include "fixed_clock.h"
#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "temp_work_dir.h"

// The compose dialog, the poller thread and the page's timer all reach the
// send-task table at once; built with ThreadSanitizer this shows any access
// that the lock does not cover.
class SendTasksRaceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordPollAndHarvestTogether() {
        constexpr int kTasks = 10;
        constexpr int kNumbersEach = 3;
        ScriptedServer server;
        for (int i = 0; i < kTasks * kNumbersEach; ++i) {
            // One identical reply is queued per recorded number, 10 × 3 = 30, matching the row
            // count the box must end with.
            server.QueueBody("{\"result\":\"ok\",\"content\":\"taskid:0:1:0;1:10086:3\"}");
        }
        TempWorkDir dir;
        RecordingNotifier notifier;
        Session session(dir.Dir(), FixedClock(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 3))), notifier);
        ConnectionSettings settings;
        settings.serverIp = server.Address();
        session.Settings().Store(settings);
        SendResultBox box(session);
        // LoadBox must succeed on the empty temporary directory before harvesting starts.
        QVERIFY(box.LoadBox());
        ResultPoller poller(session);
        poller.Start();

        std::thread composer([&] {
            for (int task = 0; task < kTasks; ++task) {
                session.Tasks().RecordTask(task, QStringLiteral("1,2,3"), QStringLiteral("hello"),
                                           session.Clock());
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        QElapsedTimer waited;
        waited.start();
        // Loops until 30 rows arrive or 20 seconds pass; on timeout the count check below fails
        // instead of the test hanging.
        while (box.rowCount() < kTasks * kNumbersEach && waited.elapsed() < 20000) {
            box.HarvestResults();
            session.Settings().Store(settings);  // the operator may change settings meanwhile
            QThread::msleep(5);
        }
        // Joined before the checks so the composer has finished even when the time limit was hit.
        composer.join();

        QCOMPARE(box.rowCount(), kTasks * kNumbersEach);
        // The first row must carry its result, not merely be listed.
        QCOMPARE(box.Row(0).state, QStringLiteral("succeed"));
    }
};

QTEST_GUILESS_MAIN(SendTasksRaceTest)
#include "tst_send_tasks_race.moc"
