#include "device_connection.h"

#include "api/device_exchange.h"
#include "device/device_messages.h"
#include "device/port_info_reply.h"
#include "session.h"
#include "text/fixed_text.h"

DeviceConnection::DeviceConnection(Session& session, QObject* parent)
    : QObject(parent), session_(session), portList_(this) {
    pollTimer_.setInterval(kPollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { QueryPortStatus(); });
}

void DeviceConnection::Connect() {
    const ConnectionSettings settings = session_.Settings().Snapshot();
    if (settings.serverIp.isEmpty()) return session_.Notify().Notify(Text(kSetServerIpMessage));
    if (settings.userName.isEmpty()) return session_.Notify().Notify(Text(kSetUserNameMessage));
    if (settings.password.isEmpty()) return session_.Notify().Notify(Text(kSetPasswordMessage));

    if (QueryPortStatus() != 0) {
        session_.Ports().connected = false;
        // A timer from an earlier connect keeps polling.
        session_.Notify().Notify(Text(kConnectFailedMessage));
    } else {
        pollTimer_.stop();
        session_.Notify().Notify(Text(kConnectSucceededMessage));
        session_.Ports().connected = true;
        pollTimer_.start();
        pollFailures_ = 0;
    }
    Q_EMIT ConnectAttempted();
}

int DeviceConnection::QueryPortStatus() {
    const ExchangeOutcome outcome =
        Exchange(session_.Settings().Snapshot(), session_.Log(), Endpoint::QueryInfo,
                 requests::GetPortInfo());
    if (!outcome.Replied()) {
        if (++pollFailures_ == kFailuresBeforeLost) {
            // Stopped before the message: its modal loop must not poll again.
            pollTimer_.stop();
            session_.Notify().Notify(Text(kConnectionLostMessage));
        }
        portList_.MarkAllUnknown();
        session_.Log().WriteRunLog(Text(kPortInfoPostErrorLog));
        return -1;
    }
    pollFailures_ = 0;
    if (!outcome.Accepted()) {
        session_.Ports().connected = false;
        portList_.MarkAllUnknown();
        return -1;
    }
    PortStatus& ports = session_.Ports();
    ports.connected = true;
    ports.portCount = ReadPortInfo(outcome.content, ports.portState);
    const int rows = std::min<int>(ports.portCount, kMaxPorts);
    portList_.ResetPorts(rows);
    for (int row = 0; row < rows; ++row) portList_.SetState(row, PortStateText(ports.portState[size_t(row)]));
    return 0;
}
