#pragma once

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
    bool help = false;
    bool version = false;
    QString error;  // why the arguments are bad usage; empty when they are not
};

inline constexpr int kExitUsage = 2;

// Reads `[--server ADDR] [--user NAME] [--help] [--version]`, values either as
// the next argument or after "=".
StartupOptions ParseStartupOptions(const QStringList& args);

// Puts the given address and user name into the settings.
void ApplyStartupOptions(const StartupOptions& options, SettingsStore& settings);

QString StartupUsage();
