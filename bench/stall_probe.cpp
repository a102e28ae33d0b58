#include "stall_probe.h"

#include <QTest>
#include <algorithm>
#include <chrono>

#include "api/exchange_queue.h"
#include "event_loop_wait.h"
#include "files/file_queue.h"
#include "find_controls.h"
#include "session.h"
#include "timed_application.h"

namespace {
// Far beyond a 2 s reply, or the two of a delete and its reload.
constexpr std::chrono::seconds kOutcomeTimeout{30};
}  // namespace

void StallProbe::Click(QWidget& root, const QString& caption) {
    QPushButton* button = ButtonNamed(root, caption);
    if (!button) {
        problem_ = "no button " + caption.toStdString();
        return;
    }
    clicked_ = button;
    Start();
    QTest::mouseClick(button, Qt::LeftButton);
}

void StallProbe::Start() {
    meter_.emplace();
    TimedApplication::Instance().StartMeasuring();
}

std::optional<Stalls> StallProbe::Outcome() {
    if (finished_) return stalls_;
    finished_ = true;
    if (!meter_) {
        if (problem_.empty()) problem_ = "nothing was started";
        return std::nullopt;
    }
    const bool back = RunEventLoopUntil([this] { return OutcomeIsBack(); }, kOutcomeTimeout);
    meter_->timer.stop();
    if (!back) {
        problem_ = "no outcome within 30 s";
        return std::nullopt;
    }
    // The stretch since the last tick counts too: the outcome may have been
    // handled in one long step just before it was noticed.
    stalls_ = Stalls{double(std::max(meter_->longestMs, meter_->sinceTick.elapsed())),
                     TimedApplication::Instance().LongestMs()};
    return stalls_;
}

bool StallProbe::OutcomeIsBack() const {
    const ExchangeQueue* exchanges = session_.Exchanges();
    const FileQueue* files = session_.Files();
    // A save handed back may start the next exchange, as a delete's reload does.
    return exchanges && files && exchanges->Idle() && files->Idle() &&
           (!clicked_ || clicked_->isEnabled());
}
