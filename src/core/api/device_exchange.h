#pragma once

#include <QString>
#include <atomic>

#include "api/requests.h"
#include "device/connection_settings.h"

// One request to the gateway named by the settings: the URL built from the
// server address, the body sent as UTF-8, the reply read back as text.
struct ExchangeOutcome {
    int result = 0;  // libcurl's code; 0 when a reply came back
    QString reply;
};

// Setting `abort` (when given) ends an exchange in flight within about a second.
ExchangeOutcome PostEvent(const ConnectionSettings& settings, Endpoint endpoint, const QString& body,
                          const std::atomic<bool>* abort = nullptr);
