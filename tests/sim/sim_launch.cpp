/*
 * Launches the simulator with a chosen environment, either running it to its end with its output
 * captured, or keeping it running for as long as a StartedSim object lives. StartedSim reads the
 * first line the process prints, just after it starts, to learn the port, and records why when it
 * cannot. Problem combines that reason with whether the process is still running.
 */
#include "sim_launch.h"

#include <QRegularExpression>

QProcessEnvironment EnvironmentWithoutPassword() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VUVOZAZ_SIM_PASSWORD"));
    return environment;
}

int RunSimToEnd(const QString& program, const QStringList& args, QByteArray* out,
                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    // After ten seconds the process is killed, and the wait that follows uses Qt's default
    // timeout.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *out = process.readAllStandardOutput() + process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

StartedSim::StartedSim(const QString& program, const QStringList& args,
                       const QProcessEnvironment& environment) {
    // Its stderr passes through, so a failed start shows why.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setProcessEnvironment(environment);
    process_.start(program, args);
    // The line comes in one flushed write, so one read brings all of it.
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000)) {
        problem_ = QStringLiteral("no 'listening on' line (exit code %1)").arg(process_.exitCode());
        return;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on .+:(\\d+)\n"));
    const QByteArray line = process_.readLine();
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(line));
    // The host part is greedy, so the port is the digits after the last colon: "listening on
    // ::1:5000\n" gives 5000. A line that does not match leaves the port at 0, which is recorded
    // as a problem.
    port_ = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (port_ == 0) problem_ = QStringLiteral("unexpected first line: ") + QString::fromUtf8(line);
}

StartedSim::~StartedSim() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString StartedSim::Problem() const {
    // A running process with a known port means no problem. Otherwise the reason recorded at start
    // is given, or a generic one when the start succeeded but the process has since ended.
    if (port_ != 0 && process_.state() == QProcess::Running) return {};
    return problem_.isEmpty() ? QStringLiteral("the simulator has ended") : problem_;
}
