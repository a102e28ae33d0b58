#pragma once

#include <QStringView>
#include <cstddef>
#include <algorithm>
#include <compare>
#include <vector>

// The records a box took in from a time on, by time and a digest of the rest
// of their texts. A fetch asks again from the newest time it saw, so that a
// record the gateway stores later in that same second is not missed; this
// tells which of the records at or after that time the box has already. It
// keeps to that span, so it does not grow with the box, and keeps 64-bit
// digests rather than the texts (two different records of one second with
// the same digest are not to be expected), in one sorted array: a box of a
// million messages fetched from the beginning costs 16 bytes each.
class RecentRecords {
public:
    struct Record {
        qint64 time;
        size_t digest;
        auto operator<=>(const Record&) const = default;
    };

    // The order of a device time "YYYYMMDDhhmmss" or a display time
    // "YYYY-MM-DD hh:mm:ss": its digits read as one number.
    static qint64 TimeValue(QStringView time) {
        qint64 value = 0;
        for (const QChar c : time) {
            if (c >= u'0' && c <= u'9') value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    }

    void Clear() { records_.clear(); }
    void Add(qint64 time, size_t digest) {
        const Record record{time, digest};
        const auto at = std::lower_bound(records_.begin(), records_.end(), record);
        if (at == records_.end() || *at != record) records_.insert(at, record);
    }
    // Many at once, in one merge rather than an insertion each.
    void Add(std::vector<Record> records) {
        std::sort(records.begin(), records.end());
        if (records_.empty()) {
            records_ = std::move(records);
            records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
            return;
        }
        const auto middle = records_.insert(records_.end(), records.begin(), records.end());
        std::inplace_merge(records_.begin(), middle, records_.end());
        records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
    }
    bool Contains(qint64 time, size_t digest) const {
        return std::binary_search(records_.begin(), records_.end(), Record{time, digest});
    }
    // Forgets the records of times before `time`.
    void ForgetBefore(qint64 time) {
        records_.erase(records_.begin(),
                       std::lower_bound(records_.begin(), records_.end(), Record{time, 0}));
    }

private:
    std::vector<Record> records_;  // ascending
};
