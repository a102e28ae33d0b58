/*
 * Starts the simulator as a child process on port 0 and learns the port it chose from the first
 * line it prints. Any failure leaves port_ at 0 and a reason in problem_. The accessors count the
 * simulator as running only when a port was learned and the process still runs, and the destructor
 * kills whatever is left.
 */
#include "sim_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SimProcess::SimProcess(const QString& program, const QStringList& extraArgs,
                       const QString& password)
    : password_(password) {
    // What it says on stderr passes through, so a failed start shows why;
    // with --quiet its stdout carries only the line read here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program,
                   QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                               QStringLiteral("--quiet"), QStringLiteral("--password"), password} +
                       extraArgs);
    // One deadline covers both the start and the wait for the line, so together they take at most
    // ten seconds.
    const QDeadlineTimer deadline(10000);
    if (!process_.waitForStarted(int(deadline.remainingTime()))) {
        problem_ = QStringLiteral("cannot start %1: %2").arg(program, process_.errorString());
        return;
    }
    // Loops because a read may bring only part of a line; it stops once the child exits or the
    // time is up.
    while (!process_.canReadLine() && process_.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        process_.waitForReadyRead(int(deadline.remainingTime()));
    }
    if (!process_.canReadLine()) {
        problem_ = process_.state() == QProcess::Running
                       ? QStringLiteral("no 'listening on' line within ten seconds")
                       : QStringLiteral(
                             "the simulator ended (exit code %1) before saying where it listens")
                             .arg(process_.exitCode());
        return;
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    static const QRegularExpression listening(
        QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
    const QRegularExpressionMatch match = listening.match(line);
    const int port = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (port <= 0 || port > 65535) {
        problem_ = QStringLiteral("unexpected first line: ") + line;
        return;
    }
    port_ = port;
}

SimProcess::~SimProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits up to five seconds for the killed child to end before the QProcess member is
        // destroyed.
        process_.waitForFinished(5000);
    }
}

bool SimProcess::IsRunning() const {
    return port_ != 0 && process_.state() == QProcess::Running;
}

QString SimProcess::Address() const {
    return port_ == 0 ? QString() : QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString SimProcess::Problem() const {
    if (IsRunning()) return {};
    // An empty problem_ while not running means the start succeeded and the simulator ended later.
    return problem_.isEmpty() ? QStringLiteral("the simulator has ended") : problem_;
}
