#include "result_poller.h"

#include <chrono>
#include <vector>

#include "api/device_exchange.h"
#include "session.h"
#include "sms/result_records.h"
#include "sms/send_task_table.h"
#include "sms/sms_messages.h"
#include "text/decimal_value.h"
#include "text/fixed_text.h"

namespace {

enum class PollVerdict { Pending, NoResult, Final };

// Reads a querytxsms content: "A:B:N:...;RECORD;RECORD..." with N records.
PollVerdict ReadResults(const QString& content, SendTaskSlot& slot) {
    const qsizetype headerEnd = content.indexOf(u';');
    if (headerEnd < 0) return PollVerdict::Pending;
    const QStringView header = QStringView(content).first(headerEnd);
    const qsizetype first = header.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : header.indexOf(u':', first + 1);
    const qsizetype third = second < 0 ? -1 : header.indexOf(u':', second + 1);
    if (third < 0) return PollVerdict::Pending;

    const auto count = std::uint8_t(DecimalValue(header.sliced(second + 1, third - second - 1)));
    if (count == 0) return PollVerdict::NoResult;
    const QStringView records = QStringView(content).sliced(headerEnd + 1);
    if (!ValidateResults(count, records)) return PollVerdict::Pending;
    slot.resultCount = count;
    slot.result = records.toString();
    return PollVerdict::Final;
}

// A slot to ask the gateway about, as it stood when the pass began.
struct PendingSlot {
    int taskId = 0;
    int position = 0;
    QString phoneNum;
    std::uint32_t recording = 0;
};

std::vector<PendingSlot> PendingSlots(SendTaskTable& table) {
    std::lock_guard guard(table.Lock());
    std::vector<PendingSlot> pending;
    for (int taskId = 0; taskId < kTaskIds; ++taskId) {
        for (int position = 0; position < kNumbersPerTask; ++position) {
            const SendTaskSlot& slot = table.Slot(taskId, position);
            if (slot.state == SlotState::Sending) {
                pending.push_back({taskId, position, slot.phoneNum, slot.recording});
            }
        }
    }
    return pending;
}

}  // namespace

ResultPoller::ResultPoller(Session& session) : session_(session) {}

ResultPoller::~ResultPoller() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void ResultPoller::Start() {
    thread_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

void ResultPoller::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        RunPass();
        std::unique_lock lock(pauseLock_);
        pause_.wait_for(lock, stop, std::chrono::milliseconds(kPauseMs), [] { return false; });
    }
}

bool ResultPoller::PastDeadline() const {
    return deadline_ && std::chrono::steady_clock::now() >= *deadline_;
}

void ResultPoller::RunPass() {
    SendTaskTable& table = session_.Tasks();
    // The table is held to read and to write slots, never while the gateway
    // is asked: recording a task never waits for an exchange.
    for (const PendingSlot& pending : PendingSlots(table)) {
        ExchangeLimits limits{&stopping_};
        bool cutAtDeadline = false;
        if (deadline_) {
            using std::chrono::milliseconds;
            const milliseconds left =
                std::chrono::ceil<milliseconds>(*deadline_ - std::chrono::steady_clock::now());
            if (left <= milliseconds(0)) return;
            cutAtDeadline = left < limits.total;
            limits.total = std::min(limits.total, left);
        }
        const ExchangeOutcome outcome =
            Exchange(session_.Settings().Snapshot(), session_.Log(), Endpoint::QueryInfo,
                     requests::QueryTxSms(pending.taskId, pending.phoneNum), limits);
        // An exchange cut short by shutdown or the deadline says nothing about
        // the slot (libcurl's clock may end it a moment before ours says so).
        if (stopping_ || PastDeadline() || (cutAtDeadline && outcome.failure == ExchangeFailure::TimedOut)) {
            return;
        }

        std::lock_guard guard(table.Lock());
        SendTaskSlot& slot = table.Slot(pending.taskId, pending.position);
        // Recorded anew while the gateway was asked: the answer was about the old task.
        if (slot.state != SlotState::Sending || slot.recording != pending.recording) continue;
        if (!outcome.Replied()) {
            // No reply at all: the result may still come, so the slot is
            // asked again next pass; its run of failures is logged once.
            if (!slot.postFailing) session_.Log().WriteRunLog(Text(kResultPostErrorLog));
            slot.postFailing = true;
            continue;
        }
        slot.postFailing = false;
        if (!outcome.Accepted()) {
            slot.state = SlotState::Failed;
            continue;
        }
        switch (ReadResults(outcome.content, slot)) {
            case PollVerdict::Pending: break;
            case PollVerdict::NoResult:
                slot.state = SlotState::Failed;
                session_.Log().WriteRunLog(Text(kResultNoResultLog));
                break;
            case PollVerdict::Final: slot.state = SlotState::Sended; break;
        }
    }
}
