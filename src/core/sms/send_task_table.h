#pragma once

#include <QDateTime>
#include <QString>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <vector>

#include "api/local_clock.h"

// Accepted send tasks waiting for their delivery results: one row of 50 slots
// per gateway task id, allocated once. Shared by the user-interface thread and
// the result poller; every slot is read and written under Lock() only.

inline constexpr int kTaskIds = 256;
inline constexpr int kNumbersPerTask = 50;
inline constexpr int kTaskSlots = kTaskIds * kNumbersPerTask;

enum class SlotState : std::uint8_t {
    Empty,    // free, or already taken into the result list
    Sending,  // accepted, result not final yet: polled every pass
    Sended,   // final result validated, waiting for the harvest
    Failed,   // polling failed: never polled or harvested again
};

struct SendTaskSlot {
    SlotState state = SlotState::Empty;
    QString phoneNum;
    QString message;
    QString sendTime;  // "YYYY-MM-DD hh:mm:ss", when the task was recorded
    QString ports;     // the port list the task was sent on, as posted
    QString result;    // the gateway's result records for this number
    std::uint8_t resultCount = 0;
    // The last poll of this slot got no reply at all; its run of failures has
    // been logged once.
    bool postFailing = false;
    // Counts the recordings of this slot, so that a poll answered after the
    // slot was recorded anew is not taken for the new task.
    std::uint32_t recording = 0;
};

// A number still waiting for its result, as one run leaves it to the next.
struct PendingNumber {
    int taskId = 0;
    int position = 0;  // within its task
    QString phoneNum;
    QString ports;
    QString sendTime;
    QString message;
    bool operator==(const PendingNumber&) const = default;
};

class SendTaskTable {
public:
    SendTaskTable() : slots_(kTaskSlots) {}

    // SendTaskLock: held for every access to a slot.
    std::mutex& Lock() { return lock_; }

    // Call with Lock() held.
    SendTaskSlot& Slot(int taskId, int position) {
        return slots_[size_t(taskId * kNumbersPerTask + position)];
    }

    // Records one slot per distinct, non-empty number between the commas of
    // `numbersText`, in order, for a task id of 0 to 255. Takes the lock; the
    // send time is read from `clock` once the lock is held, so a wait for the
    // poller's pass counts toward it.
    void RecordTask(int taskId, const QString& numbersText, const QString& messageText,
                    const LocalClock& clock, const QString& ports = {});

    // Puts back a number that an earlier run left waiting, to be polled
    // again, unless its slot already waits for a number of its own. Call with
    // Lock() held.
    void RestoreSlot(const PendingNumber& number);

    // The task ids recorded or restored since the last call. Call with Lock() held.
    std::bitset<kTaskIds> TakeRecordedIds();

private:
    void MarkRecorded(int taskId, SendTaskSlot& slot);

    std::vector<SendTaskSlot> slots_;
    std::bitset<kTaskIds> recordedIds_;
    std::mutex lock_;
};

// "YYYY-MM-DD hh:mm:ss" of a local time, as the result list shows it.
QString SendTimeText(const QDateTime& time);
