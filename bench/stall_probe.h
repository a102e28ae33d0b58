#pragma once

#include <QPointer>
#include <QPushButton>
#include <optional>
#include <string>

#include "stall_meter.h"

class Session;

// How long the window's event loop stalls during one operation, from the
// click that starts its exchange until its outcome has come back (the
// window's exchange and file queues idle and the button clicked, while it
// lives, enabled again): the longest lateness of a 10 ms timer, and the
// longest time the window's thread took to handle one event.
struct Stalls {
    double timerMs;
    double handlingMs;
};

class StallProbe {
public:
    explicit StallProbe(const Session& session) : session_(session) {}

    // Starts measuring, then clicks the button with that caption in `root`.
    void Click(QWidget& root, const QString& caption);
    // Starts measuring an operation that no button starts.
    void Start();

    // Waits for the outcome (the first call only) and stops measuring: the
    // stalls, or nothing, with Problem() saying why.
    std::optional<Stalls> Outcome();
    const std::string& Problem() const { return problem_; }

private:
    bool OutcomeIsBack() const;

    const Session& session_;
    std::optional<StallMeter> meter_;
    QPointer<QPushButton> clicked_;
    std::optional<Stalls> stalls_;
    bool finished_ = false;
    std::string problem_;
};
