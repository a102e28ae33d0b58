#pragma once

#include <memory>

#include "cli_options.h"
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

private:
    explicit CliSession(const QDir& workDir);

    StderrNotifier notifier_;
    Session session_;
};
