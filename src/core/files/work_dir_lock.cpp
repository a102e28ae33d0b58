/*
 * Guards a working directory with a lock file inside it. Take tries to acquire it within a wait.
 * On failure it builds a reason from the lock's error and, where readable, the holder's process
 * id.
 */
#include "work_dir_lock.h"

#include "api/format_wide.h"

namespace {
constexpr char16_t kInUseMessage[] = u"%s is in use by another console (process %d).";
constexpr char16_t kNotLockedMessage[] = u"%s cannot be locked for this console: %s.";
}  // namespace

WorkDirLock::WorkDirLock(const QDir& workDir)
    : workDir_(workDir), lock_(workDir.filePath(QString::fromUtf16(kFileName))) {
    // A console runs for hours: only a lock whose process is gone is stale.
    lock_.setStaleLockTime(0);
}

bool WorkDirLock::Take(std::chrono::milliseconds wait, QString& why) {
    // tryLock takes its timeout as an int of milliseconds, so the wait is narrowed here.
    if (lock_.tryLock(int(wait.count()))) return true;
    const QString dir = QDir::toNativeSeparators(workDir_.absolutePath());
    qint64 pid = 0;
    // A process id is named only when another holder exists and its info can be read; every other
    // failure is given as a permission or unknown error.
    if (lock_.error() == QLockFile::LockFailedError && lock_.getLockInfo(&pid, nullptr, nullptr)) {
        why = FormatWide(kInUseMessage, dir, pid);
    } else {
        why = FormatWide(kNotLockedMessage, dir,
                         lock_.error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                                     : QStringLiteral("unknown error"));
    }
    return false;
}
