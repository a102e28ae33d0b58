#pragma once

#include <chrono>
#include <string>

using SteadyTime = std::chrono::steady_clock::time_point;

// Local wall time as the gateway writes it: YYYYMMDDhhmmss.
std::string DeviceTimeNow();
