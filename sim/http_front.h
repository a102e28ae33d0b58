#pragma once

#include <memory>

#include "sim_options.h"

// Serves the gateway's HTTP API (and the admin paths, to loopback peers only)
// until the process ends. Prints "listening on HOST:PORT" first; false when it
// cannot listen.
bool ServeGateway(const SimOptions& options);
