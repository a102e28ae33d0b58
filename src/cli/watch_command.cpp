#include "watch_command.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "api/exchange_queue.h"
#include "cli_session.h"
#include "files/work_dir_lock.h"
#include "hook_runner.h"
#include "local_sms_box.h"
#include "new_sms_output.h"
#include "sms/sms_box.h"
#include "stop_signals.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kDefaultInterval = 30s;
constexpr int kLongestIntervalSeconds = 86400;
constexpr std::chrono::seconds kLongestBackOff = 5min;
constexpr std::chrono::milliseconds kHookLimit = 60s;

struct WatchArguments {
    std::chrono::seconds interval = kDefaultInterval;
    std::optional<QString> exec;
    bool json = false;
    bool help = false;
};

std::optional<WatchArguments> ParseWatchArguments(const GlobalOptions& options) {
    WatchArguments parsed;
    parsed.json = options.json;
    std::optional<QString> interval;
    ArgReader reader(options.commandArgs);
    while (!reader.AtEnd()) {
        const bool taken = reader.TakeOneOf(
            options.command,
            {{QStringLiteral("--interval"), &interval}, {QStringLiteral("--exec"), &parsed.exec}});
        if (reader.Failed()) return std::nullopt;
        if (taken) continue;
        if (reader.TakeFlag(QStringLiteral("--json"))) {
            parsed.json = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
        } else {
            PrintError(QStringLiteral("watch: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    if (interval) {
        bool ok = false;
        const int seconds = interval->toInt(&ok);
        if (!ok || seconds < 1 || seconds > kLongestIntervalSeconds) {
            PrintError(QStringLiteral("watch: --interval takes 1 to %1 seconds, not %2")
                           .arg(kLongestIntervalSeconds)
                           .arg(*interval));
            return std::nullopt;
        }
        parsed.interval = std::chrono::seconds(seconds);
    }
    if (parsed.exec && parsed.exec->trimmed().isEmpty()) {
        PrintError(QStringLiteral("watch: --exec needs a command"));
        return std::nullopt;
    }
    return parsed;
}

// The hook's limit; tests shorten it through the environment rather than wait a minute.
std::chrono::milliseconds HookLimit() {
    bool ok = false;
    const qint64 ms = qEnvironmentVariableIntValue("VUVOZAZ_HOOK_TIMEOUT_MS", &ok);
    return ok && ms > 0 && ms < kHookLimit.count() ? std::chrono::milliseconds(ms) : kHookLimit;
}

QString DurationText(std::chrono::milliseconds duration) {
    if (duration.count() % 1000 == 0) return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}

// One fetch as `recv rx` makes it, holding the working directory's lock only
// meanwhile, so that a window or a command may use the directory between
// fetches; that is also why the box is loaded anew each time. Prints the new
// SMS, oldest first, and gives them in that order; nothing when the fetch
// failed (after saying why where the run log does not) or a stop signal ended it.
std::optional<std::vector<SmsBoxRow>> ReceiveAndPrint(Session& session, StopSignals& stop,
                                                      bool json) {
    WorkDirLock lock(session.WorkDir());
    QString why;
    if (!lock.Take(0ms, why)) {
        PrintError(why);
        return std::nullopt;
    }
    SmsBox box(session, kReceivedSmsBox);
    if (!box.LoadBox()) {
        BoxFileNotOpened(session);
        return std::nullopt;
    }
    const int rowsBefore = box.rowCount();
    QEventLoop loop;
    std::optional<bool> fetched;
    box.Receive([&](bool done) {
        fetched = done;
        loop.quit();
    });
    // A stop signal cancels the exchange; its outcome, handed back to a box that is gone by then,
    // is dropped.
    if ((!fetched && !stop.RunUntilQuit(loop)) || !*fetched) return std::nullopt;

    std::vector<SmsBoxRow> received;
    QByteArray lines;
    for (int row = box.rowCount() - rowsBefore - 1; row >= 0; --row) {
        lines += NewSmsLine(box, row, json);
        received.push_back(box.Row(row));
    }
    std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
    std::fflush(stdout);
    return received;
}

// What the run log says of a hook that did not end well; empty when it did.
QString HookProblem(const HookEnd& end, std::chrono::milliseconds limit) {
    switch (end.kind) {
        case HookEnd::Exited:
            return end.exitCode == 0 ? QString() : QStringLiteral("exited %1").arg(end.exitCode);
        case HookEnd::Killed:
            return QStringLiteral("killed after %1").arg(DurationText(limit));
        case HookEnd::Crashed:
            return QStringLiteral("ended by a signal");
        case HookEnd::NotStarted:
            return QStringLiteral("could not start (%1)").arg(end.why);
        case HookEnd::Stopped:
            return {};
    }
    return {};
}

void RunHooks(const HookRunner& hooks, const std::vector<SmsBoxRow>& received, StopSignals& stop,
              RunLog& log) {
    for (const SmsBoxRow& sms : received) {
        if (stop.Stopping()) return;
        const QString problem = HookProblem(hooks.Run(sms), hooks.Limit());
        if (problem.isEmpty()) continue;
        log.WriteRunLog(
            QStringLiteral("hook %1 for the SMS from %2\r\n").arg(problem, sms.phoneNum));
    }
}

void Pause(StopSignals& stop, std::chrono::seconds wait) {
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    stop.RunUntilQuit(loop);
}

}  // namespace

int RunWatchCommand(const GlobalOptions& options) {
    const std::optional<WatchArguments> arguments = ParseWatchArguments(options);
    if (!arguments) return kExitUsage;
    if (arguments->help) {
        PrintOut(QString::fromLatin1(kWatchUsage));
        return kExitDone;
    }
    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    // Exchanges wait on the queue's thread, so that a stop signal can end one through its abort
    // flag.
    ExchangeQueue exchanges;
    session.UseExchanges(&exchanges);
    StopSignals stop([&exchanges] { exchanges.Cancel(); });
    std::optional<HookRunner> hooks;
    if (arguments->exec) hooks.emplace(*arguments->exec, HookLimit(), stop);

    std::chrono::seconds pause = arguments->interval;
    while (!stop.Stopping()) {
        const std::optional<std::vector<SmsBoxRow>> received =
            ReceiveAndPrint(session, stop, arguments->json);
        if (stop.Stopping()) break;
        if (received) {
            pause = arguments->interval;
            if (hooks) RunHooks(*hooks, *received, stop, session.Log());
        } else {
            pause = std::max(arguments->interval,
                             std::min(2 * pause, std::chrono::seconds(kLongestBackOff)));
            PrintError(QStringLiteral(
                           "watch: the fetch failed (the run log %1 says why); trying again in %2")
                           .arg(session.Log().FilePath(), DurationText(pause)));
        }
        Pause(stop, pause);
    }
    // libcurl looks at an abort flag only about once a second. A fetch still
    // ending has nothing left to save (its outcome would go to a box that is
    // gone), so the watch does not wait for it to keep its promise of one second.
    if (!exchanges.Idle()) {
        std::fflush(stdout);
        std::_Exit(kExitDone);
    }
    return kExitDone;
}
