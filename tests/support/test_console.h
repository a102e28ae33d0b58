#pragma once

#include "fixed_clock.h"
#include "recording_notifier.h"
#include "session.h"
#include "temp_work_dir.h"

// A console on a temporary directory for one core test. Its clock stands at
// `now` (by default the time RunLogBytesAtFixedTime writes), and what it
// tells the operator is recorded.
struct TestConsole {
    explicit TestConsole(const QDateTime& now = QDateTime(QDate(2016, 12, 9), QTime(9, 5, 3)))
        : session(dir.Dir(), FixedClock(now), notifier) {}

    // Puts a file into the working directory, as an earlier run left it.
    void Write(const QString& name, const QByteArray& bytes) const { dir.Write(name, bytes); }
    QByteArray RunLog() const { return dir.ReadBytes(QStringLiteral("runlog.txt")); }

    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session;
};
