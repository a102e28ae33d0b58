#pragma once

#include <QByteArray>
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
