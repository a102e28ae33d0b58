/*
 * Spins a real nested event loop, checking `done` every 2 ms, until it holds or the single-shot
 * timeout quits the loop.
 */
#include "event_loop_wait.h"

#include <QEventLoop>
#include <QTimer>

#include "timed_application.h"

bool RunEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // If `done` already holds, no loop is started.
    if (done()) return true;
    const TimedApplication::InnerLoop inner;
    QEventLoop loop;
    QTimer check;
    check.setInterval(std::chrono::milliseconds(2));
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    giveUp.start(timeout);
    loop.exec();
    // `done` is checked once more, so a condition met just as the timeout fires still counts.
    return done();
}
