#pragma once

#include <chrono>
#include <functional>

// Runs the event loop (a real one, as the application runs it, not QTest's
// sleeping wait, which would stretch the gaps being measured) until `done`
// holds or `timeout` passes; whether `done` held.
bool RunEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
