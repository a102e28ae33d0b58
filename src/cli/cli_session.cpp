/*
 * Builds the console's session. Open checks the working directory and the server address before
 * anything is constructed, then stores the global connection settings in the new session.
 */
#include "cli_session.h"

#include "device/device_messages.h"
#include "device/settings_store.h"
#include "files/work_dir.h"

std::unique_ptr<CliSession> CliSession::Open(const GlobalOptions& options) {
    QString why;
    const std::optional<QDir> workDir = ExistingWorkDir(options.workDir, why);
    if (!workDir) {
        PrintError(why);
        return nullptr;
    }
    if (!IsValidServerAddress(options.settings.serverIp)) {
        PrintError(QString::fromUtf16(kBadServerIpMessage));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<CliSession> cli(new CliSession(*workDir));
    cli->session_.Settings().Store(options.settings);
    return cli;
}

CliSession::CliSession(const QDir& workDir)
    : session_(workDir, SystemLocalTime, notifier_), lock_(workDir) {}

bool CliSession::LockWorkDir() {
    constexpr std::chrono::seconds kLongestWait{10};
    QString why;
    if (lock_.Take(kLongestWait, why)) return true;
    PrintError(why);
    return false;
}
