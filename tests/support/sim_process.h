#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built gateway simulator, started for one test on a free port of
// 127.0.0.1 and killed when the test is done with it.
class SimProcess {
public:
    // Starts `program --listen 127.0.0.1:0 --quiet --password PASSWORD
    // extraArgs...` and waits up to ten seconds for the line naming its port.
    explicit SimProcess(const QString& program, const QStringList& extraArgs = {},
                        const QString& password = QStringLiteral("s1m-Pa55"));
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool IsRunning() const;
    int Port() const { return port_; }
    // "127.0.0.1:PORT", or empty when the simulator never said where it listens.
    QString Address() const;
    QString Password() const { return password_; }
    // Why the simulator is not running, for a test's failure message.
    QString Problem() const;

private:
    QProcess process_;
    QString password_;
    int port_ = 0;
    QString problem_;
};
