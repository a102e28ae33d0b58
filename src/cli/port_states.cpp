#include "port_states.h"

#include "device/device_connection.h"
#include "device/device_messages.h"
#include "session.h"

bool FetchPortStates(Session& session) {
    DeviceConnection connection(session);
    if (connection.QueryPortStatus() == 0) return true;
    session.Notify().Notify(QString::fromUtf16(kConnectFailedMessage));
    return false;
}
