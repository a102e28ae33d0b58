#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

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
