/*
 * Exercises the `watch` subcommand, which fetches received SMS at an interval, prints each new
 * one, can run a shell hook for it and stops on a signal. WatchRun starts the tool as a child
 * process in a chosen working directory and keeps appending what it writes, so a test can wait for
 * text to appear and later inspect all of it. Admin and Inject drive the simulator through its
 * admin paths with PostRequest, while ScriptedServer replays fixed replies where timing must be
 * controlled. Results are read from the hook's files, the received box and its begin-time file,
 * and the UTF-16 run log.
 */
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "api/http_transport.h"
#include "api/run_log.h"
#include "api/utf16le.h"
#include "device/connection_settings.h"
#include "list_file_bytes.h"
#include "scripted_server.h"
#include "sim_process.h"
#include "sms/sms_messages.h"
#include "temp_work_dir.h"

namespace {

// Simulator path, fixed at build time.
const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Received box file and its begin-time file, whose names come from UTF-16 constants in the SMS
// code.
const QString kRxFile = QString::fromUtf16(kReceivedBoxFileName);
const QString kRxBeginFile = QString::fromUtf16(kReceivedBeginTimeFileName);

// A running `vuvozaz-cli watch`, what it says collected as it comes.
class WatchRun {
public:
    // Runs in `hookDir` (where hooks start) when given, else in `dir`.
    WatchRun(const QString& address, const QString& password, const TempWorkDir& dir,
             const QStringList& args, const QString& hookDir = {},
             const QString& hookTimeoutMs = {}) {
        // The password reaches the tool through its environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VUVOZAZ_PASSWORD"), password);
        // An inherited hook timeout is removed, so only the test's argument can set one.
        env.remove(QStringLiteral("VUVOZAZ_HOOK_TIMEOUT_MS"));
        if (!hookTimeoutMs.isEmpty())
            env.insert(QStringLiteral("VUVOZAZ_HOOK_TIMEOUT_MS"), hookTimeoutMs);
        process_.setProcessEnvironment(env);
        // Hooks start in the tool's working directory, so pointing it at hookDir makes their
        // relative file names land there.
        process_.setWorkingDirectory(hookDir.isEmpty() ? dir.Dir().path() : hookDir);
        process_.start(QStringLiteral(VUVOZAZ_CLI_PATH),
                       QStringList{QStringLiteral("--server"), address, QStringLiteral("--dir"),
                                   dir.Dir().path(), QStringLiteral("watch")} +
                           args);
        // Waits for the start, so Signal and processId refer to a running process.
        process_.waitForStarted();
    }
    // Kills a watch that is still running, so no child outlives its test.
    ~WatchRun() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }

    // Waits up to `ms` for standard output, or error, to hold `text`.
    bool WaitForOut(const QByteArray& text, int ms) { return WaitFor(out_, text, ms); }
    bool WaitForErr(const QByteArray& text, int ms) { return WaitFor(err_, text, ms); }
    const QByteArray& Out() {
        Collect();
        return out_;
    }
    const QByteArray& Err() {
        Collect();
        return err_;
    }
    // Sends a POSIX signal straight to the child's process id, as a user's kill would.
    void Signal(int signal) { ::kill(pid_t(process_.processId()), signal); }
    // The exit code once it exits normally within `ms`, else -1.
    int WaitForExit(int ms) {
        // A crash or a kill by signal counts as a failure, the same as a timeout, so a test passes
        // only on a normal exit.
        if (!process_.waitForFinished(ms) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        Collect();
        return process_.exitCode();
    }

private:
    // Reading drains the process's buffers, so the text is appended to keep everything written
    // since the start.
    void Collect() {
        out_ += process_.readAllStandardOutput();
        err_ += process_.readAllStandardError();
    }
    bool WaitFor(const QByteArray& where, const QByteArray& text, int ms) {
        const QDeadlineTimer deadline(ms);
        // Collects before each check and gives up once the deadline passes or the process has
        // ended, waiting at most 50 ms per round for new output.
        for (Collect(); !where.contains(text); Collect()) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(50);
        }
        return true;
    }

    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

// Posts `request` to the simulator's admin path `path`.
bool Admin(const SimProcess& sim, const char* path, const QJsonObject& request) {
    QByteArray reply;
    // Logs in with the default user name and the simulator's password.
    const Credentials credentials{QString::fromUtf16(ConnectionSettings::kDefaultUserName),
                                  sim.Password()};
    // Succeeds only when the post returns 0 and the reply contains "ok" in quotes.
    return PostRequest(credentials, QJsonDocument(request).toJson(QJsonDocument::Compact), reply,
                       false, "http://" + sim.Address().toLatin1() + path) == 0 &&
           reply.contains("\"ok\"");
}

// Lets an SMS arrive at port 3 of the simulator.
bool Inject(const SimProcess& sim, const QString& sender, const QString& body,
            const QString& time) {
    // Time is in device form, such as 20240501120000, which the tool shows as 2024-05-01 12:00:00.
    return Admin(sim, "/sim/inbound",
                 {{QStringLiteral("port"), 3},
                  {QStringLiteral("sender"), sender},
                  {QStringLiteral("body"), body},
                  {QStringLiteral("time"), time}});
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString RunLogText(const TempWorkDir& dir) {
    // Drops the first two bytes and reads the rest as UTF-16 code units, two bytes each.
    const QByteArray bytes = dir.ReadBytes(QString::fromUtf16(RunLog::kFileName)).mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

// Whether process `pid` is gone (a zombie no one reaps counts as gone).
bool ProcessGone(const QByteArray& pid) {
    // In /proc/<pid>/stat the state letter follows the parenthesised command name, so ") Z " marks
    // a zombie and a missing file a process that no longer exists.
    const QByteArray stat =
        Read(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
    return stat.isEmpty() || stat.contains(") Z ");
}

// Fetches every second, so the tests do not wait long between fetches.
const QStringList kEverySecond{QStringLiteral("--interval"), QStringLiteral("1")};
const QString kPassword = QStringLiteral("s1m-Pa55");
// One SMS at port 3 from 10086 with the text hi, in the gateway's reply form.
const std::string kOneRecordReply =
    "{\"result\":\"ok\",\"content\":\"total:1;20240501120000:3:10086:hi|E;\"}";

}  // namespace

class CliWatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Text from the gateway reaches a hook only as data: quotes, command
    // substitutions and line breaks arrive unchanged and run nothing.
    void aHookGetsTheSmsOnlyThroughItsEnvironmentAndInput() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // Sender and body hold quotes, backticks, $(...) and line breaks; if any of them ran as
        // shell, a file named pwned would appear.
        const QString sender = QStringLiteral("+49'\"`touch pwned`$(touch pwned)");
        const QString body =
            QStringLiteral("it's \"quoted\"\r\n$(touch pwned) `touch pwned`; touch pwned\n") +
            QString::fromUtf8("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
        QVERIFY(Inject(sim, sender, body, QStringLiteral("20240501120000")));
        TempWorkDir dir;
        TempWorkDir hookDir;
        // The hook writes each variable to its own file with printf %s, so nothing is added,
        // copies its standard input, and then marks completion with done.
        const QString hook = QStringLiteral(
            "printf %s \"$VUVOZAZ_PHONENUM\" > phonenum; printf %s \"$VUVOZAZ_PORT\" > port; "
            "printf %s \"$VUVOZAZ_TIME\" > time; printf %s \"$VUVOZAZ_MESSAGE\" > message; "
            "cat > input; touch done");

        WatchRun watch(sim.Address(), sim.Password(), dir,
                       kEverySecond + QStringList{QStringLiteral("--exec"), hook},
                       hookDir.Dir().path());

        // Polls for up to 10 s, since the first fetch and the hook run asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(hookDir.Exists(QStringLiteral("done")), 10000);
        QCOMPARE(hookDir.ReadBytes(QStringLiteral("phonenum")), sender.toUtf8());
        QCOMPARE(hookDir.ReadBytes(QStringLiteral("port")), QByteArray("3"));
        // The time variable carries the display form, not the device form that was injected.
        QCOMPARE(hookDir.ReadBytes(QStringLiteral("time")), QByteArray("2024-05-01 12:00:00"));
        QCOMPARE(hookDir.ReadBytes(QStringLiteral("message")), body.toUtf8());
        // The body arrives both as VUVOZAZ_MESSAGE and on standard input, as the same UTF-8 bytes.
        QCOMPARE(hookDir.ReadBytes(QStringLiteral("input")), body.toUtf8());
        QVERIFY(!hookDir.Exists(QStringLiteral("pwned")));
        // Checked in both directories, since a command run in either place would create the file
        // there.
        QVERIFY(!dir.Exists(QStringLiteral("pwned")));
        // The hook's output is kept off standard output, which carries only the rows.
        QVERIFY(watch.Out().startsWith("0    +49"));
    }

    // A hook past its limit is killed with what it started, a failing one
    // is logged, and neither stops the watch: the next SMS of the batch and
    // of the next fetch still get theirs.
    void aHookThatHangsOrFailsIsLoggedAndTheWatchGoesOn() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // Three SMS one second apart come in one batch, so the hook meets slow, fails and next in
        // that order.
        QVERIFY(Inject(sim, QStringLiteral("+4911"), QStringLiteral("slow"),
                       QStringLiteral("20240501120000")));
        QVERIFY(Inject(sim, QStringLiteral("+4912"), QStringLiteral("fails"),
                       QStringLiteral("20240501120001")));
        QVERIFY(Inject(sim, QStringLiteral("+4913"), QStringLiteral("next"),
                       QStringLiteral("20240501120002")));
        TempWorkDir dir;
        TempWorkDir hookDir;
        // slow starts a 30 s sleep in the background, saves its pid to sleeper and waits; fails
        // exits 3; every other message is appended to handled.
        const QString hook = QStringLiteral(
            "case \"$VUVOZAZ_MESSAGE\" in slow) sleep 30 & echo $! > sleeper; wait;; fails) exit "
            "3;; esac; "
            "echo \"$VUVOZAZ_MESSAGE\" >> handled");

        WatchRun watch(sim.Address(), sim.Password(), dir,
                       kEverySecond + QStringList{QStringLiteral("--exec"), hook},
                       hookDir.Dir().path(), QStringLiteral("1000"));
        // Only next reaches handled from the first batch: slow is killed before its echo, and
        // fails exits before it.
        QTRY_COMPARE_WITH_TIMEOUT(hookDir.ReadBytes(QStringLiteral("handled")),
                                  QByteArray("next\n"), 10000);
        // Injected after the first batch, so it arrives in a later fetch, which shows the watch
        // kept running.
        QVERIFY(Inject(sim, QStringLiteral("+4914"), QStringLiteral("later"),
                       QStringLiteral("20240501120003")));

        QTRY_COMPARE_WITH_TIMEOUT(hookDir.ReadBytes(QStringLiteral("handled")),
                                  QByteArray("next\nlater\n"), 10000);
        const QString log = RunLogText(dir);
        const qsizetype killed =
            log.indexOf(u"   hook killed after 1 s for the SMS from +4911\r\n");
        const qsizetype failed = log.indexOf(u"   hook exited 3 for the SMS from +4912\r\n");
        QVERIFY2(killed >= 0 && failed > killed, qPrintable(log));
        QCOMPARE(log.count(u"hook"), 2);
        // The background sleep started by the killed hook must be gone as well, not only the
        // shell.
        QVERIFY(ProcessGone(hookDir.ReadBytes(QStringLiteral("sleeper"))));
    }

    // Rows give the signal, how long the scripted reply is held back, an optional hook, and the
    // box expected after exit.
    void aStopSignalEndsTheWatchWithinASecond_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("replyDelayMs");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("expectedBox");
        // The box starts with one old record; taken is the box after the fetched SMS was added at
        // index 0 and the old one moved to 1.
        const QString old = QStringLiteral("0|555|1|2020-01-01 00:00:00|old\r\n");
        const QString taken = QStringLiteral(
            "0|10086|3|2024-05-01 12:00:00|hi\r\n1|555|1|2020-01-01 00:00:00|old\r\n");
        // With a 10 s reply delay the signal arrives mid-fetch, so nothing is taken and the box
        // stays as it was.
        QTest::newRow("SIGTERM while a fetch waits") << int(SIGTERM) << 10000 << QString() << old;
        QTest::newRow("SIGINT between fetches") << int(SIGINT) << 0 << QString() << taken;
        QTest::newRow("SIGTERM while a hook runs")
            << int(SIGTERM) << 0 << QStringLiteral("sleep 30") << taken;
    }
    void aStopSignalEndsTheWatchWithinASecond() {
        QFETCH(int, signal);
        QFETCH(int, replyDelayMs);
        QFETCH(QString, exec);
        QFETCH(QString, expectedBox);
        ScriptedServer server;
        server.Queue({200, kOneRecordReply, std::chrono::milliseconds(replyDelayMs), false});
        TempWorkDir dir;
        dir.Write(kRxFile, ListFileBytes(QStringLiteral("0|555|1|2020-01-01 00:00:00|old\r\n")));
        // A 30 s interval keeps a second fetch out of the test, so exactly one request is
        // expected.
        QStringList args{QStringLiteral("--interval"), QStringLiteral("30")};
        if (!exec.isEmpty()) args += {QStringLiteral("--exec"), exec};
        WatchRun watch(server.Address(), kPassword, dir, args);
        // Signals either while the single fetch is held back by the server, or 300 ms after the
        // SMS was printed, which is between fetches or while the sleep hook runs.
        if (replyDelayMs > 0) {
            QVERIFY(server.WaitForRequests(1, std::chrono::seconds(5)));
            QTest::qWait(200);
        } else {
            QVERIFY(watch.WaitForOut("10086", 5000));
            QTest::qWait(300);
        }
        QElapsedTimer timer;
        timer.start();

        watch.Signal(signal);

        // The tool must exit 0 within the 3 s wait, and the stop must take under 1 s even with a
        // pending reply or a 30 s hook.
        QCOMPARE(watch.WaitForExit(3000), 0);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // ListFileBytes gives the box file's on-disk form, which is compared whole.
        QCOMPARE(dir.ReadBytes(kRxFile), ListFileBytes(expectedBox));
        QCOMPARE(watch.Err(), QByteArray());
        QCOMPARE(server.Requests().size(), size_t(1));
    }

    // While the gateway does not answer, the pause doubles with a line on
    // standard error; once it answers, the SMS comes and the pause is back
    // to the interval.
    void aWatchBacksOffWhileTheGatewayFailsAndThenResumes() {
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        // The simulator's first two requests fail in mode close, so the watch's first two fetches
        // fail.
        QVERIFY(Admin(
            sim, "/sim/fault",
            {{QStringLiteral("mode"), QStringLiteral("close")}, {QStringLiteral("count"), 2}}));
        QVERIFY(Inject(sim, QStringLiteral("+4911"), QStringLiteral("first"),
                       QStringLiteral("20240501120000")));
        TempWorkDir dir;

        WatchRun watch(sim.Address(), sim.Password(), dir, kEverySecond);

        // Waits up to 12 s to cover the 1 s interval followed by pauses of 2 s and 4 s.
        QVERIFY2(watch.WaitForOut("first\n", 12000), watch.Err().constData());
        const QString runLog =
            QDir::toNativeSeparators(dir.FilePath(QString::fromUtf16(RunLog::kFileName)));
        const QString failed =
            QStringLiteral("watch: the fetch failed (the run log %1 says why); trying again in ")
                .arg(runLog);
        // Each failure prints one line naming the run log with native separators, and the pause
        // doubles from the 1 s interval: 2 s, then 4 s.
        QCOMPARE(QString::fromUtf8(watch.Err()),
                 failed + QStringLiteral("2 s\n") + failed + QStringLiteral("4 s\n"));
        // The reason for the failure goes to the run log, not to standard error.
        QVERIFY(RunLogText(dir).contains(u"post error in RecvSMS!"));
        QVERIFY(Inject(sim, QStringLiteral("+4911"), QStringLiteral("second"),
                       QStringLiteral("20240501120001")));
        // The SMS turns up within 3 s, so after a success the pause is back to 1 s instead of
        // doubling again to 8 s.
        QVERIFY(watch.WaitForOut("second\n", 3000));
        // Standard error gets no new line once fetching succeeds.
        QCOMPARE(watch.Err().count('\n'), 2);
    }

    // The same SMS appear in both rows: the table escapes CR LF as \r\n, while JSON escapes quotes
    // and line breaks and tags each line sms.received.
    void eachNewSmsIsPrintedOnce_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        // In the first fetch the SMS of 12:00:00 has num 1 and that of 12:00:01 has num 0; the
        // single SMS of the next fetch has num 0 again.
        QTest::newRow("table")
            << QStringList()
            << QByteArray(
                   "1    +4911     3     2024-05-01 12:00:00  say \"hi\"\\r\\nbye\n"
                   "0    10010     4     2024-05-01 12:00:01  two\n"
                   "0    +4913     3     2024-05-01 12:00:02  three\n");
        QTest::newRow("json")
            << QStringList{QStringLiteral("--json")}
            << QByteArray(
                   "{\"event\":\"sms.received\",\"num\":1,\"phonenum\":\"+4911\",\"port\":\"3\","
                   "\"time\":\"2024-05-01 12:00:00\",\"message\":\"say \\\"hi\\\"\\r\\nbye\"}\n"
                   "{\"event\":\"sms.received\",\"num\":0,\"phonenum\":\"10010\",\"port\":\"4\","
                   "\"time\":\"2024-05-01 12:00:01\",\"message\":\"two\"}\n"
                   "{\"event\":\"sms.received\",\"num\":0,\"phonenum\":\"+4913\",\"port\":\"3\","
                   "\"time\":\"2024-05-01 12:00:02\",\"message\":\"three\"}\n");
    }
    void eachNewSmsIsPrintedOnce() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        SimProcess sim(kSimPath);
        QVERIFY2(sim.IsRunning(), qPrintable(sim.Problem()));
        QVERIFY(Inject(sim, QStringLiteral("+4911"), QStringLiteral("say \"hi\"\r\nbye"),
                       QStringLiteral("20240501120000")));
        // Port 4 gets a second sender, since Inject always uses port 3.
        QVERIFY(Admin(sim, "/sim/inbound",
                      {{QStringLiteral("port"), 4},
                       {QStringLiteral("sender"), QStringLiteral("10010")},
                       {QStringLiteral("body"), QStringLiteral("two")},
                       {QStringLiteral("time"), QStringLiteral("20240501120001")}}));
        TempWorkDir dir;

        WatchRun watch(sim.Address(), sim.Password(), dir, kEverySecond + args);
        QVERIFY2(watch.WaitForOut("two", 5000), watch.Err().constData());
        QVERIFY(Inject(sim, QStringLiteral("+4913"), QStringLiteral("three"),
                       QStringLiteral("20240501120002")));
        QVERIFY(watch.WaitForOut("three", 5000));
        // Two more fetches find nothing new.
        QTest::qWait(2500);

        // Each SMS is printed once; any repeat from the later fetches would show up here.
        QCOMPARE(watch.Out(), expected);
        QCOMPARE(watch.Err(), QByteArray());
        // The begin-time file holds the newest received time, in device form.
        QCOMPARE(dir.ReadBytes(kRxBeginFile), QByteArray("20240501120002"));
    }
};

QTEST_GUILESS_MAIN(CliWatchTest)
#include "tst_cli_watch.moc"
