#pragma once

#include <QStringView>
#include <cstddef>
#include <unordered_set>

// The records a box took in from a time on, by time and a digest of the rest
// of their texts. A fetch asks again from the newest time it saw, so that a
// record the gateway stores later in that same second is not missed; this
// tells which of the records at or after that time the box has already. It
// keeps to that span, so it does not grow with the box, and keeps 64-bit
// digests rather than the texts, so remembering a whole box costs little
// (two different records of one second with the same digest are not to be
// expected).
class RecentRecords {
public:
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
    void Add(qint64 time, size_t digest) { records_.insert({time, digest}); }
    bool Contains(qint64 time, size_t digest) const { return records_.count({time, digest}) > 0; }
    // Forgets the records of times before `time`.
    void ForgetBefore(qint64 time) {
        std::erase_if(records_, [time](const Record& record) { return record.time < time; });
    }

private:
    struct Record {
        qint64 time;
        size_t digest;
        bool operator==(const Record&) const = default;
    };
    struct RecordHash {
        size_t operator()(const Record& record) const {
            return record.digest ^ (size_t(record.time) * 0x9E3779B97F4A7C15ULL);
        }
    };

    std::unordered_set<Record, RecordHash> records_;
};
