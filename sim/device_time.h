#pragma once

#include <chrono>
#include <string>

using SteadyTime = std::chrono::steady_clock::time_point;

// Local wall time in a strftime `format`.
std::string LocalTimeNow(const char* format);

// Local wall time as the gateway writes it: YYYYMMDDhhmmss.
std::string DeviceTimeNow();
