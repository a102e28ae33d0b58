#pragma once

#include <memory>

#include "cli_options.h"
#include "files/work_dir_lock.h"
#include "session.h"
#include "stderr_notifier.h"

// The session a command works in: the working directory from --dir (where
// the run log goes), the connection settings from the global options, and
// the console's messages on standard error.
class CliSession {
public:
    // Nothing, after saying why on standard error, when the working directory
    // does not exist or the server address is not one the console accepts.
    static std::unique_ptr<CliSession> Open(const GlobalOptions& options);

    Session& Get() { return session_; }

    // For commands that rewrite files: takes the working directory's lock
    // for the rest of the run, waiting up to 10 s for another console. False,
    // after saying why on standard error, when it cannot.
    bool LockWorkDir();

private:
    explicit CliSession(const QDir& workDir);

    StderrNotifier notifier_;
    Session session_;
    WorkDirLock lock_;
};
