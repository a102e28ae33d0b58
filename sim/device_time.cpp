/*
 * Formats the current local time with strftime into a 64-byte buffer; DeviceTimeNow uses the
 * gateway's fixed-width layout.
 */
#include "device_time.h"

#include <ctime>

std::string LocalTimeNow(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string DeviceTimeNow() { return LocalTimeNow("%Y%m%d%H%M%S"); }
