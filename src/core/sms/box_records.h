#pragma once

#include <QStringView>
#include <algorithm>
#include <optional>

#include "text/device_time.h"

// What a walk over a box reply's records found out about their times.
struct WalkedTimes {
    // The newest 14-digit time later than the fetch's begin time and not past
    // its latest trusted time: the next fetch starts there.
    std::optional<QStringView> newest;
    // The newest time past the latest trusted time, which moves nothing.
    std::optional<QStringView> ignoredFuture;
};

// Walks the records of a box reply (the SMS boxes' and the USSD box's), after
// its head: each record ends at "|E" and one separator character, whatever it
// is; an empty record ends the walk. `read` takes each record's text and
// returns its device time. A time after `latest` cannot be the gateway's
// real clock (a message body can hold text that reads as a record), so it
// never moves the begin time.
// Where the first "|E" of `text` starts, or -1: found by its bar, which a
// search for one unit finds fastest.
inline qsizetype FindRecordEnd(QStringView text) {
    for (qsizetype bar = text.indexOf(u'|'); bar >= 0; bar = text.indexOf(u'|', bar + 1)) {
        if (bar + 1 < text.size() && text[bar + 1] == u'E') return bar;
    }
    return -1;
}

template <class ReadRecord>
WalkedTimes WalkBoxRecords(QStringView rest, QStringView beginTime, QStringView latest,
                           ReadRecord read) {
    constexpr qsizetype kRecordEndSize = 2;  // "|E"
    WalkedTimes walked;
    QStringView newest = beginTime;
    qsizetype end = 0;
    while ((end = FindRecordEnd(rest)) > 0) {
        const QStringView time = read(rest.first(end));
        if (IsDeviceTime(time) && time.compare(latest) > 0) {
            if (!walked.ignoredFuture || time.compare(*walked.ignoredFuture) > 0) walked.ignoredFuture = time;
        } else if (IsDeviceTime(time) && time.compare(newest) > 0) {
            newest = time;
            walked.newest = time;
        }
        rest = rest.sliced(std::min(end + kRecordEndSize + 1, rest.size()));
    }
    return walked;
}
