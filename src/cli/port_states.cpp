/*
 * Gets the port states into the session with one query and checks ticked ports against what the
 * gateway offers.
 */
#include "port_states.h"

#include "cli_options.h"

#include "device/device_connection.h"
#include "device/device_messages.h"
#include "session.h"

bool FetchPortStates(Session& session) {
    DeviceConnection connection(session);
    // A zero result from the query means success; anything else counts as a failed connection.
    if (connection.QueryPortStatus() == 0) return true;
    session.Notify().Notify(QString::fromUtf16(kConnectFailedMessage));
    return false;
}

bool CheckPortsOffered(const PortStatus& ports, const std::array<bool, kMaxPorts>& ticked) {
    for (int port = 1; port <= kMaxPorts; ++port) {
        // Ports are checked from 1 upward, so the first unoffered ticked port is the one reported.
        if (ticked[size_t(port - 1)] && !ports.Offered(port)) {
            PrintError(QStringLiteral("Port %1 cannot be used!").arg(port));
            return false;
        }
    }
    return true;
}
