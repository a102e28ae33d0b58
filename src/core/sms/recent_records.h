#pragma once

#include <QMap>
#include <QSet>
#include <QString>

// The records a box took in from a time on, by device time and the rest of
// their texts. A fetch asks again from the newest time it saw, so that a
// record the gateway stores later in that same second is not missed; this
// tells which of the records at or after that time the box has already, and
// is kept to that span, so it does not grow with the box.
class RecentRecords {
public:
    void Clear() { byTime_.clear(); }
    void Add(const QString& deviceTime, const QString& rest) { byTime_[deviceTime].insert(rest); }
    bool Contains(const QString& deviceTime, const QString& rest) const {
        const auto found = byTime_.constFind(deviceTime);
        return found != byTime_.constEnd() && found->contains(rest);
    }
    // Forgets the records of times before `deviceTime`.
    void ForgetBefore(const QString& deviceTime) {
        byTime_.erase(byTime_.begin(), byTime_.lowerBound(deviceTime));
    }

private:
    QMap<QString, QSet<QString>> byTime_;
};
