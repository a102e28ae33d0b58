#pragma once

#include <QDir>
#include <QLockFile>
#include <QString>
#include <chrono>

// The working directory's advisory lock (a lock file in it): while one
// console rewrites the lists and begin-time files, a second one on the same
// directory would overwrite its rows. A lock left by a killed process is
// taken over.
class WorkDirLock {
public:
    static constexpr char16_t kFileName[] = u"vuvozaz.lock";

    explicit WorkDirLock(const QDir& workDir);

    // Takes the lock, waiting up to `wait` for another console to let it go.
    // False, with "DIR is in use by another console (process N)." (or why
    // the lock could not be made) in `why`. Held until this object is gone.
    bool Take(std::chrono::milliseconds wait, QString& why);

private:
    const QDir workDir_;
    QLockFile lock_;
};
