#pragma once

#include <QDir>
#include <QString>
#include <mutex>

#include "local_clock.h"

// runlog.txt in the working directory: one time-stamped UTF-16LE entry per
// failure. Written from the user-interface thread and the result poller, so
// every entry is made under the log's own lock.
class RunLog {
public:
    static constexpr char16_t kFileName[] = u"runlog.txt";

    RunLog(const QDir& workDir, LocalClock clock);

    // Appends one entry; a file that cannot be written drops it silently.
    void WriteRunLog(const QString& text);

    QString FilePath() const { return path_; }

private:
    const QString path_;
    const LocalClock clock_;
    std::mutex lock_;
};
