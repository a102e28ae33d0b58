#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

#include "device/port_list_model.h"

struct ExchangeOutcome;
class Session;

// Connecting to the gateway and keeping the port states fresh: one
// getportinfo at connect, then one every 8 seconds while polling. Runs on the
// user-interface thread. With the session's exchange queue (the window's),
// its queries wait there and it goes on when the outcome comes back; without
// one (the command line, the core tests) each query is made on the spot.
class DeviceConnection : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 8000;
    static constexpr int kFailuresBeforeLost = 5;

    explicit DeviceConnection(Session& session, QObject* parent = nullptr);

    // Everything after the settings dialog closed with OK: the empty-setting
    // checks, the first query, the messages and the poll timer.
    void Connect();
    // One getportinfo applied to the session and the port list, made on the
    // spot; 0 or -1.
    int QueryPortStatus();
    // What a poll tick does: a query, unless the last one still waits.
    void Poll();

    PortListModel& PortList() { return portList_; }
    bool Polling() const { return pollTimer_.isActive(); }
    int PollFailures() const { return pollFailures_; }
    // A connect's query is waiting for the gateway.
    bool Connecting() const { return connecting_; }
    // Any query is waiting for the gateway.
    bool Waiting() const { return waiting_; }
    // The gateway's address as it was at the last good reply.
    const QString& ConnectedTo() const { return connectedTo_; }
    // The connection in a line: "Connected to ADDR · N ports · last poll
    // hh:mm:ss", "Not connected[: why]" or "Connection lost at hh:mm:ss: why".
    QString StatusText() const;

Q_SIGNALS:
    // After every connect attempt, good or bad, so that pages that depend on
    // the port count can follow it.
    void ConnectAttempted();
    // StatusText() has changed (but for the seconds of a wait).
    void StatusChanged();

private:
    // Queries the port states, on the spot or through the queue, and passes
    // QueryPortStatus's result on.
    void StartQuery(const std::function<void(int)>& then);
    int ApplyPortStatus(const ExchangeOutcome& outcome);
    void FinishConnect(int result);

    Session& session_;
    PortListModel portList_;
    QTimer pollTimer_;
    int pollFailures_ = 0;
    bool connecting_ = false;
    bool waiting_ = false;
    QString connectedTo_;   // the address of the last good reply
    QTime lastPoll_;        // when it came
    QString failure_;       // why the last query failed, in a few words
    QTime lostAt_;          // when polling gave up
};
