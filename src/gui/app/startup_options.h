#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

class SettingsStore;

// What the console's command line asks for. The address and the user name
// only prefill the "system" dialog: the console connects when the operator
// confirms it there, and the password is typed nowhere else.
struct StartupOptions {
    std::optional<QString> serverIp;
    std::optional<QString> userName;
    std::optional<QString> workDir;  // --dir
    bool desktop = false;            // --desktop: the files go to the user's data directory
    bool help = false;
    bool version = false;
    QString error;  // why the arguments are bad usage; empty when they are not
};

inline constexpr int kExitUsage = 2;

// Reads `[--server ADDR] [--user NAME] [--dir DIR | --desktop] [--help]
// [--version]`, values either as the next argument or after "=".
StartupOptions ParseStartupOptions(const QStringList& args);

// Puts the remembered address and user name into the settings, then the
// given ones, which win for this run without being remembered.
void ApplyStartupOptions(const StartupOptions& options, SettingsStore& settings);

// Where the console keeps its files: DIR of --dir, which must exist;
// vuvozaz in the user's data directory ($XDG_DATA_HOME) for --desktop, made
// when missing; the working directory otherwise. Nothing, with `why`, when
// that directory cannot be had.
std::optional<QDir> ConsoleDirectory(const StartupOptions& options, QString& why);

QString StartupUsage();
