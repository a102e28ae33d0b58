#pragma once

#include <QString>
#include <chrono>

class StopSignals;
struct SmsBoxRow;

// How one run of a hook ended.
struct HookEnd {
    // Killed: still running after the limit. Crashed: ended by a signal not ours.
    enum Kind { Exited, Killed, Crashed, NotStarted, Stopped } kind = Exited;
    int exitCode = 0;  // Exited
    QString why;       // NotStarted
};

// Runs an operator's command for a received SMS: `/bin/sh -c COMMAND`, with
// the SMS only in its environment (VUVOZAZ_PHONENUM, VUVOZAZ_PORT,
// VUVOZAZ_TIME, VUVOZAZ_MESSAGE) and the message on its standard input as
// UTF-8, never in the command text, so that no text from the gateway is
// read by a shell. Its output goes to standard error, keeping standard output
// for the lines a script reads. It runs in a process group of its own, so
// that killing it kills what it started too.
class HookRunner {
public:
    HookRunner(QString command, std::chrono::milliseconds limit, StopSignals& stop)
        : command_(std::move(command)), limit_(limit), stop_(stop) {}

    std::chrono::milliseconds Limit() const { return limit_; }
    // Waits until the hook ends; one still running after the limit, or when
    // a stop signal comes, is killed with its group.
    HookEnd Run(const SmsBoxRow& sms) const;

private:
    const QString command_;
    const std::chrono::milliseconds limit_;
    StopSignals& stop_;
};
