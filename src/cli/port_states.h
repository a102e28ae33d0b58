#pragma once

#include <array>

#include "device/port_state.h"

class Session;

// The port states a command works from, as the window has them once it is
// connected: one getportinfo into the session. False, after "Failed to
// connect the device!" on standard error, when the gateway gave none.
bool FetchPortStates(Session& session);

// Whether the matching dialog would offer every port ticked by a --ports
// LIST. False, after "Port 17 cannot be used!" for the first port it would
// not offer on standard error, otherwise.
bool CheckPortsOffered(const PortStatus& ports, const std::array<bool, kMaxPorts>& ticked);
