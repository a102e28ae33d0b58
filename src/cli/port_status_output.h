#pragma once

#include <QString>

#include "device/port_state.h"

// The two ways `status` prints the port states: an aligned table with a
// header line, or one line of compact JSON. Either shows at most the 32 ports
// the table holds, however many the gateway reported; neither ends in a
// line break.
QString PortStatusTable(const PortStatus& ports);
QString PortStatusJson(const PortStatus& ports);
