#pragma once

#include <QStringView>
#include <algorithm>
#include <optional>

#include "text/device_time.h"

// Walks the records of a box reply (the SMS boxes' and the USSD box's), after
// its head: each record ends at "|E" and one separator character, whatever it
// is; an empty record ends the walk. `read` takes each record's text and
// returns its device time. Gives the newest 14-digit time later than
// `beginTime`, from which the next fetch moves on; nothing when no record was
// newer (other times never move a fetch).
template <class ReadRecord>
std::optional<QStringView> WalkBoxRecords(QStringView rest, QStringView beginTime,
                                          ReadRecord read) {
    constexpr QStringView kRecordEnd = u"|E";
    QStringView newest = beginTime;
    bool newer = false;
    qsizetype end = 0;
    while ((end = rest.indexOf(kRecordEnd)) > 0) {
        const QStringView time = read(rest.first(end));
        if (IsDeviceTime(time) && time.compare(newest) > 0) {
            newest = time;
            newer = true;
        }
        rest = rest.sliced(std::min(end + kRecordEnd.size() + 1, rest.size()));
    }
    if (!newer) return std::nullopt;
    return newest;
}
