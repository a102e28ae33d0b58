#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "device/port_state.h"

// Reads the content of a getportinfo reply, "A:N;B:C1,C2,...,CN;": the port
// count modulo 256 and the codes into `states`. Codes beyond the table's 32
// entries are read past and dropped; entries without a code in the reply keep
// their values.
std::uint8_t ReadPortInfo(QString content, std::array<std::uint16_t, kMaxPorts>& states);
