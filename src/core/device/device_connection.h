#pragma once

#include <QObject>
#include <QTimer>

#include "device/port_list_model.h"

class Session;

// Connecting to the gateway and keeping the port states fresh: one
// getportinfo at connect, then one every 8 seconds while polling. Runs on the
// user-interface thread.
class DeviceConnection : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 8000;
    static constexpr int kFailuresBeforeLost = 5;

    explicit DeviceConnection(Session& session, QObject* parent = nullptr);

    // Everything after the settings dialog closed with OK: the empty-setting
    // checks, the first query, the messages and the poll timer.
    void Connect();
    // One getportinfo applied to the session and the port list; 0 or -1.
    int QueryPortStatus();

    PortListModel& PortList() { return portList_; }
    bool Polling() const { return pollTimer_.isActive(); }
    int PollFailures() const { return pollFailures_; }

Q_SIGNALS:
    // After every connect attempt, good or bad, so that pages that depend on
    // the port count can follow it.
    void ConnectAttempted();

private:
    Session& session_;
    PortListModel portList_;
    QTimer pollTimer_;
    int pollFailures_ = 0;
};
