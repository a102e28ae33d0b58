/*
 * Commands that need the gateway call this first; when not connected, the operator sees one
 * message.
 */
#include "connection_check.h"

#include "device/device_messages.h"
#include "session.h"
#include "window_texts.h"

bool RequireConnected(Session& session) {
    if (session.Ports().connected) return true;
    session.Notify().Notify(Text(kConnectFirstMessage));
    return false;
}
