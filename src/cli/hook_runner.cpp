/*
 * Runs one hook for one SMS as `/bin/sh -c` in a process group of its own, with the SMS in its
 * environment and the body on its standard input. It then waits in an event loop until the hook
 * finishes, the time limit passes, or a stop signal arrives. A hook still running at that point is
 * killed together with its group.
 */
#include "hook_runner.h"

#include <signal.h>
#include <unistd.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "sms/sms_box.h"
#include "stop_signals.h"

namespace {

QProcessEnvironment HookEnvironment(const SmsBoxRow& sms) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VUVOZAZ_PHONENUM"), sms.phoneNum);
    environment.insert(QStringLiteral("VUVOZAZ_PORT"), sms.port);
    environment.insert(QStringLiteral("VUVOZAZ_TIME"), sms.time);
    environment.insert(QStringLiteral("VUVOZAZ_MESSAGE"), sms.body);
    return environment;
}

// A negative pid makes kill signal the whole group, which exists because the child called
// setpgid(0, 0). The wait then gives the group up to one second to be reaped.
void KillGroup(QProcess& process) {
    ::kill(-pid_t(process.processId()), SIGKILL);
    process.waitForFinished(1000);
}

}  // namespace

HookEnd HookRunner::Run(const SmsBoxRow& sms) const {
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), command_});
    process.setProcessEnvironment(HookEnvironment(sms));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs in the child before exec: a new group lets KillGroup reach what the shell starts, and
    // stdout is pointed at stderr.
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
    });
    process.start();
    if (!process.waitForStarted()) return {HookEnd::NotStarted, 0, process.errorString()};
    // The write channel is closed right after the body, so the hook sees end of input once the
    // message is read.
    process.write(sms.body.toUtf8());
    process.closeWriteChannel();

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(limit_);
    // When the hook has already ended, no loop runs; otherwise a false result from RunUntilQuit
    // marks the run as stopped rather than killed.
    const bool stopped = process.state() != QProcess::NotRunning && !stop_.RunUntilQuit(loop);
    // Still running here means the limit passed or a stop signal came.
    if (process.state() != QProcess::NotRunning) {
        KillGroup(process);
        return {stopped ? HookEnd::Stopped : HookEnd::Killed, 0, {}};
    }
    if (process.exitStatus() == QProcess::CrashExit) return {HookEnd::Crashed, 0, {}};
    return {HookEnd::Exited, process.exitCode(), {}};
}
