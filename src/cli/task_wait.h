#pragma once

#include <QStringList>
#include <optional>

class Session;
class SendResultBox;
class SendTaskTable;

// The task a command line session has just recorded: the only one in its
// table, so the one with numbers waiting for results. Nothing when the task
// recorded no number.
std::optional<int> RecordedTaskId(SendTaskTable& tasks);

// Where the numbers of one task stand.
struct TaskProgress {
    int waiting = 0;            // still sending, or final but not yet in the list
    QStringList failedNumbers;  // their polling failed; the run log tells why
};

// Does what the page's poller and timer do, on this thread: a poll pass and
// a harvest about once a second, until no number of the task waits any more
// or `seconds` have passed: an exchange still going then is cut short.
TaskProgress WaitForTask(Session& session, SendResultBox& box, int taskId, int seconds);
