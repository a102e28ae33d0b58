/*
 * Follows the numbers of the session's send table for the command line. WaitForTasks alternates a
 * ResultPoller pass with a harvest into the send-result box until no slot waits or the deadline
 * passes; ReadProgress counts slots under the table's lock. ReportProgress prints the new rows and
 * turns what is missing into an exit status, and SaveWaitingTasks writes the pending slots to the
 * work directory.
 */
#include "task_wait.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "send_result_output.h"
#include "session.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "sms/send_task_file.h"
#include "sms/send_task_table.h"

namespace {

// Walks every slot of every task id: Sending or Sended slots still wait, Failed slots give their
// phone number, and any other state counts as settled.
TaskProgress ReadProgress(SendTaskTable& tasks) {
    TaskProgress progress;
    const std::lock_guard lock(tasks.Lock());
    for (int t = 0; t < kTaskIds; ++t) {
        for (int k = 0; k < kNumbersPerTask; ++k) {
            const SendTaskSlot& slot = tasks.Slot(t, k);
            if (slot.state == SlotState::Sending || slot.state == SlotState::Sended) {
                ++progress.waiting;
            } else if (slot.state == SlotState::Failed) {
                progress.failedNumbers.append(slot.phoneNum);
            }
        }
    }
    return progress;
}

}  // namespace

// A task counts as recorded when its first slot is Sending; the lowest such id is returned.
std::optional<int> RecordedTaskId(SendTaskTable& tasks) {
    const std::lock_guard lock(tasks.Lock());
    for (int t = 0; t < kTaskIds; ++t) {
        if (tasks.Slot(t, 0).state == SlotState::Sending) return t;
    }
    return std::nullopt;
}

TaskProgress WaitForTasks(Session& session, SendResultBox& box, int seconds) {
    using Clock = std::chrono::steady_clock;
    // Taken from steady_clock once, so clock changes do not move the end of the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    ResultPoller poller(session);
    // However slow the gateway, the wait ends on time.
    poller.EndBy(deadline);
    for (;;) {
        poller.RunPass();
        box.HarvestResults();
        const TaskProgress progress = ReadProgress(session.Tasks());
        const Clock::time_point now = Clock::now();
        // Checked after the harvest, so a pass that settles the last number ends the wait without
        // another pause; with `seconds` 0, one pass and one harvest still run.
        if (progress.waiting == 0 || now >= deadline) return progress;
        // Never sleeps past the deadline: with 300 ms left and a longer pause, the sleep is 300
        // ms.
        std::this_thread::sleep_for(std::min<Clock::duration>(
            deadline - now, std::chrono::milliseconds(ResultPoller::kPauseMs)));
    }
}

int ReportProgress(const GlobalOptions& options, const SendResultBox& box, int newRows,
                   const TaskProgress& progress, int seconds) {
    // The wait's rows sit on top of the list, so rows 0 to newRows - 1 are exactly the new ones.
    PrintRows(options, SendResultRows(box, 0, newRows));
    for (const QString& number : progress.failedNumbers) {
        PrintError(QStringLiteral("no result for %1; see the run log").arg(number));
    }
    if (progress.waiting > 0) {
        PrintError(QStringLiteral("%1 number(s) still without a final result after %2 s")
                       .arg(progress.waiting)
                       .arg(seconds));
    }
    // A number still waiting or one that failed makes the whole wait fail.
    return progress.waiting == 0 && progress.failedNumbers.isEmpty() ? kExitDone : kExitFailed;
}

bool SaveWaitingTasks(Session& session) {
    QString why;
    // On failure the run log gets its fixed entry and WriteSendTaskFile's reason goes to standard
    // error.
    if (WriteSendTaskFile(session.WorkDir(), PendingTasksOf(session.Tasks()), why)) return true;
    session.Log().WriteRunLog(QString::fromUtf16(kSendTaskFileWriteFailedLog));
    PrintError(why);
    return false;
}
