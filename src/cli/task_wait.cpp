#include "task_wait.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "session.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "sms/send_task_table.h"

namespace {

TaskProgress ReadProgress(SendTaskTable& tasks, int taskId) {
    TaskProgress progress;
    const std::lock_guard lock(tasks.Lock());
    for (int k = 0; k < kNumbersPerTask; ++k) {
        const SendTaskSlot& slot = tasks.Slot(taskId, k);
        if (slot.state == SlotState::Sending || slot.state == SlotState::Sended) {
            ++progress.waiting;
        } else if (slot.state == SlotState::Failed) {
            progress.failedNumbers.append(slot.phoneNum);
        }
    }
    return progress;
}

}  // namespace

std::optional<int> RecordedTaskId(SendTaskTable& tasks) {
    const std::lock_guard lock(tasks.Lock());
    for (int t = 0; t < kTaskIds; ++t) {
        if (tasks.Slot(t, 0).state == SlotState::Sending) return t;
    }
    return std::nullopt;
}

TaskProgress WaitForTask(Session& session, SendResultBox& box, int taskId, int seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    ResultPoller poller(session);
    // However slow the gateway, the wait ends on time.
    poller.EndBy(deadline);
    for (;;) {
        poller.RunPass();
        box.HarvestResults();
        const TaskProgress progress = ReadProgress(session.Tasks(), taskId);
        const Clock::time_point now = Clock::now();
        if (progress.waiting == 0 || now >= deadline) return progress;
        std::this_thread::sleep_for(std::min<Clock::duration>(
            deadline - now, std::chrono::milliseconds(ResultPoller::kPauseMs)));
    }
}
