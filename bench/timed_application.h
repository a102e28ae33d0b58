#pragma once

#include <QApplication>
#include <QElapsedTimer>

// The application object of the window benchmark. It times how long its
// thread takes to handle each event, a handler's own sendEvent calls
// included: the longest of them is how long the window could not answer.
// Unlike a timer's lateness, it leaves out the scheduling delays a busy or
// virtual machine adds while the loop sleeps, but it does catch a handler
// that waits (on the network, on a file).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    static TimedApplication& Instance() { return *static_cast<TimedApplication*>(instance()); }

    bool notify(QObject* receiver, QEvent* event) override;

    // Forgets the longest handling so far.
    void StartMeasuring() { longestNs_ = 0; }
    double LongestMs() const { return double(longestNs_) / 1e6; }

    // While one lives, an event loop runs inside a handler (the benchmark
    // waiting for an outcome in a dialog's answer): the handler's time stops,
    // and each event the inner loop handles is timed on its own.
    class InnerLoop {
    public:
        InnerLoop();
        ~InnerLoop();
        InnerLoop(const InnerLoop&) = delete;
        InnerLoop& operator=(const InnerLoop&) = delete;

    private:
        int outerDepth_;
    };

private:
    void EndSpan();

    int depth_ = 0;
    QElapsedTimer span_;
    qint64 longestNs_ = 0;
};
