#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starting the simulator as SimProcess cannot: with exactly the arguments
// given (any listen address, any source of the password) and an environment
// of the test's choosing. The default environment leaves out
// VUVOZAZ_SIM_PASSWORD, so that the shell running the tests cannot change
// what they show.

// The environment of the test less VUVOZAZ_SIM_PASSWORD.
QProcessEnvironment EnvironmentWithoutPassword();

// Runs the simulator to completion; its exit code, or -1 when it had to be
// killed. `out` gets what it printed on both channels.
int RunSimToEnd(const QString& program, const QStringList& args, QByteArray* out,
                const QProcessEnvironment& environment = EnvironmentWithoutPassword());

// Started at construction, killed at destruction; waits up to ten seconds
// for the line "listening on HOST:PORT".
class StartedSim {
public:
    StartedSim(const QString& program, const QStringList& args,
               const QProcessEnvironment& environment = EnvironmentWithoutPassword());
    ~StartedSim();
    StartedSim(const StartedSim&) = delete;
    StartedSim& operator=(const StartedSim&) = delete;

    // 0 until the simulator said where it listens.
    int Port() const { return port_; }
    // Why the simulator is not running, for a failure message; empty when it is.
    QString Problem() const;

private:
    QProcess process_;
    int port_ = 0;
    QString problem_;
};
