#pragma once

#include <mutex>

#include "device/connection_settings.h"

// The settings, written on the user-interface thread and read by the result
// poller: always as a whole, so that no reader sees a half-made change.
class SettingsStore {
public:
    ConnectionSettings Snapshot() const {
        std::lock_guard guard(lock_);
        return settings_;
    }
    void Store(const ConnectionSettings& settings) {
        std::lock_guard guard(lock_);
        settings_ = settings;
    }

private:
    mutable std::mutex lock_;
    ConnectionSettings settings_;
};

// True when the address holds only digits, "." and ":" (an empty one passes).
bool IsValidServerAddress(const QString& address);
