/*
 * Connects to the gateway and keeps the port states fresh. Connect checks the settings, StartQuery
 * sends getportinfo through RunExchange, and ApplyPortStatus writes the reply into the session's
 * PortStatus and the port list. FinishConnect restarts the poll timer on success, and each tick
 * calls Poll, which skips while a query still waits. waiting_, connecting_, pollFailures_ and
 * lostAt_ are shared by these paths and decide StatusText.
 */
#include "device_connection.h"

#include "api/device_exchange.h"
#include "device/device_messages.h"
#include "device/port_info_reply.h"
#include "session.h"
#include "session_exchange.h"
#include "text/fixed_text.h"

DeviceConnection::DeviceConnection(Session& session, QObject* parent)
    : QObject(parent), session_(session), portList_(this) {
    pollTimer_.setInterval(kPollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &DeviceConnection::Poll);
}

void DeviceConnection::Connect() {
    const ConnectionSettings settings = session_.Settings().Snapshot();
    // Each empty setting stops the connect with its own message before connecting_ is set; they
    // are checked in the order address, user name, password.
    if (settings.serverIp.isEmpty()) return session_.Notify().Notify(Text(kSetServerIpMessage));
    if (settings.userName.isEmpty()) return session_.Notify().Notify(Text(kSetUserNameMessage));
    if (settings.password.isEmpty()) return session_.Notify().Notify(Text(kSetPasswordMessage));
    connecting_ = true;
    StartQuery([this](int result) { FinishConnect(result); });
}

void DeviceConnection::FinishConnect(int result) {
    connecting_ = false;
    if (result != 0) {
        session_.Ports().connected = false;
        // A timer from an earlier connect keeps polling.
        session_.Notify().Notify(Text(kConnectFailedMessage));
    } else {
        // The timer is stopped before the message and started after it, so a timer still running
        // from an earlier connect restarts with a full interval.
        pollTimer_.stop();
        session_.Notify().Notify(Text(kConnectSucceededMessage));
        session_.Ports().connected = true;
        pollTimer_.start();
        pollFailures_ = 0;
        // Clearing lostAt_ takes StatusText out of its lost line.
        lostAt_ = QTime();
    }
    Q_EMIT StatusChanged();
    Q_EMIT ConnectAttempted();
}

void DeviceConnection::Poll() {
    // A poll still waiting for its reply is not asked again on top of it.
    if (waiting_) return;
    // A poll ignores the result, because ApplyPortStatus has already recorded it.
    StartQuery([](int) {});
}

int DeviceConnection::QueryPortStatus() {
    return ApplyPortStatus(Exchange(session_.Settings().Snapshot(), session_.Log(), Endpoint::QueryInfo,
                                    requests::GetPortInfo()));
}

void DeviceConnection::StartQuery(const std::function<void(int)>& then) {
    waiting_ = true;
    Q_EMIT StatusChanged();
    RunExchange(session_, this, Text(connecting_ ? kConnectingWait : kPollingWait), Endpoint::QueryInfo,
                requests::GetPortInfo(), [this, then](const ExchangeOutcome& outcome) {
                    waiting_ = false;
                    then(ApplyPortStatus(outcome));
                    Q_EMIT StatusChanged();
                });
}

int DeviceConnection::ApplyPortStatus(const ExchangeOutcome& outcome) {
    failure_ = outcome.Reason();
    if (!outcome.Replied()) {
        // The lost message comes once, on exactly the fifth failure in a row. Later failures pass
        // it by, because the count only rises until a reply resets it.
        if (++pollFailures_ == kFailuresBeforeLost) {
            // Stopped before the message: its modal loop must not poll again.
            pollTimer_.stop();
            lostAt_ = QTime::currentTime();
            session_.Notify().Notify(Text(kConnectionLostMessage));
        }
        portList_.MarkAllUnknown();
        session_.Log().WriteRunLog(Text(kPortInfoPostErrorLog));
        return -1;
    }
    pollFailures_ = 0;
    // A reply the gateway refused still resets the failure count, but it marks the device
    // disconnected.
    if (!outcome.Accepted()) {
        session_.Ports().connected = false;
        portList_.MarkAllUnknown();
        return -1;
    }
    PortStatus& ports = session_.Ports();
    ports.connected = true;
    ports.portCount = ReadPortInfo(outcome.content, ports.portState);
    connectedTo_ = session_.Settings().Snapshot().serverIp;
    lastPoll_ = QTime::currentTime();
    // The reported count can exceed the table's 32 entries, so the rows are capped; for example, a
    // count of 40 shows 32 rows.
    const int rows = std::min<int>(ports.portCount, kMaxPorts);
    portList_.ResetPorts(rows);
    for (int row = 0; row < rows; ++row) portList_.SetState(row, PortStateText(ports.portState[size_t(row)]));
    return 0;
}

QString DeviceConnection::StatusText() const {
    if (lostAt_.isValid()) {
        return Text(kLostStatus).arg(lostAt_.toString(QStringLiteral("hh:mm:ss")), failure_);
    }
    if (session_.Ports().connected) {
        return Text(kConnectedStatus)
            .arg(connectedTo_)
            .arg(session_.Ports().portCount)
            .arg(lastPoll_.toString(QStringLiteral("hh:mm:ss")));
    }
    return failure_.isEmpty() ? Text(kNotConnectedStatus) : Text(kNotConnectedBecauseStatus).arg(failure_);
}
