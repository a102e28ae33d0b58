#include "cli_runner.h"

#include <QProcess>

CliRun RunCli(const QStringList& args, const CliInput& input) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VUVOZAZ_PASSWORD"));
    if (!input.password.isEmpty()) env.insert(QStringLiteral("VUVOZAZ_PASSWORD"), input.password);
    process.setProcessEnvironment(env);
    if (!input.workDir.isEmpty()) process.setWorkingDirectory(input.workDir);
    process.start(QStringLiteral(VUVOZAZ_CLI_PATH), args);
    process.write(input.stdinBytes);
    process.closeWriteChannel();
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
