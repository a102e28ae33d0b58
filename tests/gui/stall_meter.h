#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// The longest stall the window tests accept while an exchange waits 2 s: far
// below a wait on the window's thread, with room for a loaded machine (the
// sanitizer builds run two tests at a time).
inline constexpr qint64 kLongestStallMs = 1000;

// The longest time the event loop went without running a 10 ms timer, from
// its making on: what an operator would feel as a frozen window.
struct StallMeter {
    StallMeter() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longestMs = std::max(longestMs, sinceTick.restart());
            ++ticks;
        });
        sinceTick.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 longestMs = 0;
    int ticks = 0;
};
