/*
 * Reads and writes the gateway address and user name in an INI file under the user's generic
 * configuration directory, opening a fresh QSettings for each call.
 */
#include "remembered_settings.h"

#include <QStandardPaths>

#include "settings_store.h"

namespace {
constexpr char kServerKey[] = "gateway/server";
constexpr char kUserKey[] = "gateway/user";
}  // namespace

QString RememberedSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vuvozaz/vuvozaz.conf");
}

QSettings RememberedSettings() {
    return QSettings(RememberedSettingsPath(), QSettings::IniFormat);
}

void RecallGateway(ConnectionSettings& settings) {
    const QSettings remembered = RememberedSettings();
    // The file is the user's to edit: an address the console would refuse
    // to connect to is not taken.
    if (const QString server = remembered.value(kServerKey).toString();
        remembered.contains(kServerKey) && IsValidServerAddress(server)) {
        settings.serverIp = server;
    }
    // The user name is taken as stored, without any check.
    if (remembered.contains(kUserKey)) settings.userName = remembered.value(kUserKey).toString();
}

void RememberGateway(const ConnectionSettings& settings) {
    QSettings remembered = RememberedSettings();
    remembered.setValue(kServerKey, settings.serverIp);
    remembered.setValue(kUserKey, settings.userName);
}
