#pragma once

#include <QStringList>
#include <optional>

#include "cli_options.h"

class Session;
class SendResultBox;
class SendTaskTable;

// The task a command line session has just recorded: the only one in its
// table, so the one with numbers waiting for results. Nothing when the task
// recorded no number.
std::optional<int> RecordedTaskId(SendTaskTable& tasks);

// Where the numbers of the session's table stand.
struct TaskProgress {
    int waiting = 0;            // still sending, or final but not yet in the list
    QStringList failedNumbers;  // their polling failed; the run log tells why
};

// Does what the page's poller and timer do, on this thread: a poll pass and
// a harvest about once a second, until no number of the table waits any
// more or `seconds` have passed: an exchange still going then is cut short.
TaskProgress WaitForTasks(Session& session, SendResultBox& box, int seconds);

// Prints the `newRows` rows the wait put on top of the list and says on
// standard error what is missing, if anything; the exit status of the wait.
int ReportProgress(const GlobalOptions& options, const SendResultBox& box, int newRows,
                   const TaskProgress& progress, int seconds);

// Writes the table's waiting numbers to sendtasks.txt; false, after saying
// why on standard error, when it cannot.
bool SaveWaitingTasks(Session& session);
