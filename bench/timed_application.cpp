/*
 * Times event handling only at the outermost notify, so a handler's nested sendEvent calls fall
 * inside its span. An InnerLoop ends the outer span and resets the depth, so each inner-loop event
 * is timed as outermost.
 */
#include "timed_application.h"

#include <algorithm>

bool TimedApplication::notify(QObject* receiver, QEvent* event) {
    if (depth_++ == 0) span_.start();
    const bool handled = QApplication::notify(receiver, event);
    if (--depth_ == 0) EndSpan();
    return handled;
}

void TimedApplication::EndSpan() {
    longestNs_ = std::max(longestNs_, span_.nsecsElapsed());
}

TimedApplication::InnerLoop::InnerLoop() : outerDepth_(Instance().depth_) {
    TimedApplication& app = Instance();
    if (outerDepth_ > 0) app.EndSpan();
    app.depth_ = 0;
}

TimedApplication::InnerLoop::~InnerLoop() {
    TimedApplication& app = Instance();
    app.depth_ = outerDepth_;
    // The rest of the outer handler is timed from here.
    if (outerDepth_ > 0) app.span_.start();
}
