/*
 * Fills the slots of the send-task table. RecordTask stores a new task's numbers, and RestoreSlot
 * puts back a number that an earlier run left waiting. Both go through MarkRecorded, whose task
 * ids TakeRecordedIds hands out and clears.
 */
#include "send_task_table.h"

#include <utility>

#include "api/format_wide.h"

namespace {
constexpr char16_t kSendTimeTemplate[] = u"%04d-%02d-%02d %02d:%02d:%02d";
}

QString SendTimeText(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return FormatWide(kSendTimeTemplate, date.year(), date.month(), date.day(), clock.hour(),
                      clock.minute(), clock.second());
}

void SendTaskTable::RecordTask(int taskId, const QString& numbersText, const QString& messageText,
                               const LocalClock& clock, const QString& ports) {
    // The range check comes before the lock, so an unusable id costs no wait.
    if (taskId < 0 || taskId >= kTaskIds) return;  // the table has no row for it
    std::lock_guard guard(lock_);
    const QString sendTime = SendTimeText(clock());
    int stored = 0;
    // Positions restart at 0 for each recording. For example, "111,,222,111" fills slot 0 with 111
    // and slot 1 with 222, skipping the empty piece and the repeat. After 50 stored numbers the
    // rest are skipped.
    for (const QStringView piece : QStringView(numbersText).split(u',')) {
        if (piece.isEmpty() || stored == kNumbersPerTask) continue;
        bool duplicate = false;
        for (int k = 0; k < stored && !duplicate; ++k) duplicate = Slot(taskId, k).phoneNum == piece;
        if (duplicate) continue;
        SendTaskSlot& slot = Slot(taskId, stored++);
        slot.phoneNum = piece.toString();
        slot.message = messageText;
        slot.sendTime = sendTime;
        slot.ports = ports;
        MarkRecorded(taskId, slot);
    }
}

void SendTaskTable::RestoreSlot(const PendingNumber& number) {
    if (number.taskId < 0 || number.taskId >= kTaskIds || number.position < 0 ||
        number.position >= kNumbersPerTask) {
        return;
    }
    SendTaskSlot& slot = Slot(number.taskId, number.position);
    if (slot.state == SlotState::Sending || slot.state == SlotState::Sended) return;
    slot.phoneNum = number.phoneNum;
    slot.message = number.message;
    slot.sendTime = number.sendTime;
    slot.ports = number.ports;
    MarkRecorded(number.taskId, slot);
}

std::bitset<kTaskIds> SendTaskTable::TakeRecordedIds() {
    return std::exchange(recordedIds_, {});
}

void SendTaskTable::MarkRecorded(int taskId, SendTaskSlot& slot) {
    slot.state = SlotState::Sending;
    // A slot that is recorded anew starts with no logged run of post failures.
    slot.postFailing = false;
    ++slot.recording;
    recordedIds_.set(size_t(taskId));
}
