#include "auto_receive.h"

#include <algorithm>

#include "session.h"

AutoReceive::AutoReceive(Session& session, SmsBox& box, ArrivalNotifier& arrivals, QObject* parent)
    : QObject(parent), session_(session), box_(box), arrivals_(arrivals) {
    timer_.setInterval(seconds_ * 1000);
    connect(&timer_, &QTimer::timeout, this, &AutoReceive::FetchNow);
}

void AutoReceive::SetInterval(int seconds) {
    seconds_ = std::clamp(seconds, kLeastSeconds, kMostSeconds);
    timer_.setInterval(seconds_ * 1000);
}

void AutoReceive::SetOn(bool on) {
    if (!on) return timer_.stop();
    // Switched on, it fetches at once rather than an interval later.
    timer_.start();
    FetchNow();
}

void AutoReceive::SetPageWait(std::function<bool()> busy, std::function<std::function<void()>()> begin) {
    busy_ = std::move(busy);
    beginWait_ = std::move(begin);
}

void AutoReceive::FetchNow() {
    if (waiting_ || !session_.Ports().connected || (busy_ && busy_())) return;
    waiting_ = true;
    std::function<void()> endWait = beginWait_ ? beginWait_() : std::function<void()>();
    const int before = box_.rowCount();
    box_.Receive(
        [this, before, endWait](bool received) {
            waiting_ = false;
            if (endWait) endWait();
            if (!received) {
                // The run log already holds the post error or the refused reply.
                return Q_EMIT FetchFailed();
            }
            // Nothing else changes the box while its fetch waits, so the new
            // rows are the ones on top.
            const int added = box_.rowCount() - before;
            std::vector<SmsBoxRow> rows;
            for (int row = added - 1; row >= 0; --row) rows.push_back(box_.Row(row));
            if (!rows.empty()) arrivals_.MessagesArrived(rows);
            Q_EMIT FetchSucceeded(added);
        },
        SmsBox::Telling::RunLogOnly);
}
