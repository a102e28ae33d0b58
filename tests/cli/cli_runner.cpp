/*
 * Runs the built command-line binary as a child process with a chosen password, standard input and
 * working directory, then checks what a run left: exit code, output, server requests and files.
 */
#include "cli_runner.h"

#include <QProcess>
#include <QTest>

#include "api/utf16le.h"

CliRun RunCli(const QStringList& args, const CliInput& input) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited password is removed so that a value in the test runner's environment never
    // reaches a run that gave none.
    env.remove(QStringLiteral("VUVOZAZ_PASSWORD"));
    if (!input.password.isEmpty()) env.insert(QStringLiteral("VUVOZAZ_PASSWORD"), input.password);
    process.setProcessEnvironment(env);
    if (!input.workDir.isEmpty()) process.setWorkingDirectory(input.workDir);
    process.start(QStringLiteral(VUVOZAZ_CLI_PATH), args);
    process.write(input.stdinBytes);
    // Closing the write channel gives the child end of input right after stdinBytes.
    process.closeWriteChannel();
    CliRun run;
    // After 60 s the child is killed, and the run comes back with exitCode -1 and empty out and
    // err.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash also reports -1, the same as a timeout.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void VerifyBadUsage(const CliRun& run, const QByteArray& problem, std::size_t requests,
                    const QDir& workDir) {
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(problem), run.err.constData());
    QCOMPARE(requests, std::size_t(0));
    QCOMPARE(workDir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void VerifyRefusedAfterPortStates(const CliRun& run, const QByteArray& err,
                                  const std::vector<RecordedRequest>& requests) {
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(requests[0].body, std::string("{\"event\":\"getportinfo\"}"));
}

void VerifyFailureLogged(const CliRun& run, const QByteArray& err, const QByteArray& runLog,
                         const QString& logged) {
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // The run log is compared as UTF-16LE bytes; an empty logged skips this check.
    if (!logged.isEmpty()) QVERIFY(runLog.contains(ToUtf16Le(logged)));
}
