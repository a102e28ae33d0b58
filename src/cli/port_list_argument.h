#pragma once

#include <QString>
#include <array>

#include "device/port_state.h"

// Ticks the ports of a --ports LIST such as "3,12" (port numbers 1 to 32).
// An empty list ticks none. False, after saying why on standard error, for anything else.
bool ReadPortList(const QString& list, std::array<bool, kMaxPorts>& ticked);
