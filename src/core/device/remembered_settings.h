#pragma once

#include <QSettings>
#include <QString>

#include "connection_settings.h"

// What the console remembers between runs, in vuvozaz/vuvozaz.conf under the
// user's configuration directory ($XDG_CONFIG_HOME, usually ~/.config): the
// gateway's address and user name, and what the window keeps of its own.
// The password is never among it.

// The file, looked up afresh each time, so that XDG_CONFIG_HOME set later
// in the process counts.
QString RememberedSettingsPath();
QSettings RememberedSettings();

// Puts the remembered address (when it is a sound one) and user name into
// `settings`, leaving what was not remembered as it is.
void RecallGateway(ConnectionSettings& settings);

// Remembers the address and the user name of `settings`; never its password.
void RememberGateway(const ConnectionSettings& settings);
