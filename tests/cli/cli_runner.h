#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <vector>

#include "scripted_server.h"

// Runs the built vuvozaz-cli to completion and keeps what it said.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliInput {
    QString password;  // goes into VUVOZAZ_PASSWORD unless empty
    QByteArray stdinBytes;
    QString workDir;
};

CliRun RunCli(const QStringList& args, const CliInput& input = {});

// What a refused command line leaves: exit code 2, nothing on standard
// output, `problem` named on standard error, no request sent to `requests`'
// server and nothing made in `workDir`. Records a test failure otherwise.
void VerifyBadUsage(const CliRun& run, const QByteArray& problem, std::size_t requests,
                    const QDir& workDir);

// What a command refused after it read the port states leaves: exit code 1,
// `err` on standard error, nothing on standard output, and the getportinfo
// the only request in `requests`.
void VerifyRefusedAfterPortStates(const CliRun& run, const QByteArray& err,
                                  const std::vector<RecordedRequest>& requests);

// What a command whose exchange failed leaves: exit code 1, `err` on standard
// error, nothing on standard output, and `logged` in the run log `runLog`.
void VerifyFailureLogged(const CliRun& run, const QByteArray& err, const QByteArray& runLog,
                         const QString& logged);
