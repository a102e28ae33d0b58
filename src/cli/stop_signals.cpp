/*
 * Implements StopSignals with a self-pipe. The SIGINT and SIGTERM handler only writes a byte, and
 * a QSocketNotifier on the read end wakes the event loop. Take then drains the pipe, marks
 * stopping, runs the callback once and quits the loop RunUntilQuit is running.
 */
#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QEventLoop>
#include <cerrno>

namespace {

// File-scope so the signal handler can reach it; -1 marks a closed end, and the destructor
// restores that.
int pipeEnds[2] = {-1, -1};

void WriteStopByte(int) {
    // write may change errno under the interrupted code, so errno is saved and put back.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop)) {
    // Close-on-exec, so that hooks do not inherit the pipe; non-blocking, so
    // that a burst of signals never blocks the handler.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Take(); });
    Handle(SIGINT, WriteStopByte);
    Handle(SIGTERM, WriteStopByte);
}

StopSignals::~StopSignals() {
    Handle(SIGINT, SIG_DFL);
    Handle(SIGTERM, SIG_DFL);
    notifier_.reset();
    for (int& end : pipeEnds) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

bool StopSignals::RunUntilQuit(QEventLoop& loop) {
    // A stop that came before the call ends the wait at once, without running the loop.
    if (stopping_) return false;
    running_ = &loop;
    loop.exec();
    running_ = nullptr;
    return !stopping_;
}

void StopSignals::Take() {
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so a burst of signals yields one stop.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (stopping_) return;
    stopping_ = true;
    onStop_();
    if (running_) running_->quit();
}
