#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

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
