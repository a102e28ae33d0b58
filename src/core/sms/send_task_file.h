#pragma once

#include <QDir>
#include <QString>
#include <bitset>
#include <optional>
#include <vector>

#include "sms/send_task_table.h"

// sendtasks.txt: the numbers still waiting for their delivery results, so
// that they outlive the console that sent them. A list file (UTF-16LE after
// FF FE), one line per number, TASKID|POSITION|NUMBER|PORT|TIME|MESSAGE, the
// number, the ports and the message escaped as sendsms.txt escapes them.
// Several consoles may share it: each replaces only the lines of its own
// task ids, under a lock file beside it held across the read and the write.

inline constexpr char16_t kSendTaskFileName[] = u"sendtasks.txt";
inline constexpr char16_t kSendTaskFileWriteFailedLog[] = u"write sendtasks.txt failed!\r\n";
inline constexpr char16_t kSendTaskFileReadFailedLog[] = u"read sendtasks.txt failed!\r\n";

// What one table has waiting, as it goes into the file.
struct PendingTasks {
    std::vector<PendingNumber> numbers;  // task id, then position
    // The ids whose lines in the file are this table's to replace: those it
    // waits for, and those it recorded or took back since it last wrote
    // (finished, their lines go).
    std::bitset<kTaskIds> owned;
};

// The table's numbers that are sending, or final but not yet in the list.
// Takes the table's lock.
PendingTasks PendingTasksOf(SendTaskTable& table);

// Under the file's lock: reads sendtasks.txt, keeps the lines of ids `tasks`
// does not own, puts its numbers in place of the rest and replaces the file
// atomically. False, with the reason in `why`, when the file could not be
// locked, read (it is then left as it is) or written.
bool WriteSendTaskFile(const QDir& workDir, const PendingTasks& tasks, QString& why);

// Under the file's lock: the numbers sendtasks.txt holds, none when there is
// no file; nothing when it cannot be locked or read.
std::optional<std::vector<PendingNumber>> ReadSendTaskFile(const QDir& workDir);

// Puts numbers read back into the table, to be polled again. Takes the lock.
void RestorePendingNumbers(SendTaskTable& table, const std::vector<PendingNumber>& numbers);

// Follows one table into the file: tells what to write when the numbers it
// waits for changed since the last write.
class SendTaskFileFollower {
public:
    // Nothing when the file already says what the table waits for; the
    // caller writes what it gets.
    std::optional<PendingTasks> Changes(SendTaskTable& table);

private:
    std::vector<PendingNumber> written_;
};
