#pragma once

#include <QString>
#include <QStringView>

// Device times: 14 digits of local time, YYYYMMDDhhmmss, compared as texts.

// The begin time that asks for everything the gateway keeps.
inline constexpr char16_t kFromTheBeginning[] = u"00000000000000";

// True for exactly 14 characters, all of them digits 0 to 9.
bool IsDeviceTime(QStringView time);

// "YYYY-MM-DD hh:mm:ss" of a device time; any other text (not 14 digits)
// comes back unchanged.
QString ToDisplayTime(QStringView deviceTime);

// The begin time of the fetch after a record of time `deviceTime`: its last
// digit raised by one, a "9" becoming "0" and raising the 13th character
// instead, with no further carry ("20121225170059" gives "20121225170060").
// Any text that is not a device time comes back unchanged.
QString NextBeginTime(QStringView deviceTime);

// "YYYYMMDDhhmmss" of a display time "YYYY-MM-DD hh:mm:ss" (the characters at
// 0-3, 5-6, 8-9, 11-12, 14-15, 17-18); a text of another length comes back
// unchanged.
QString ToDeviceTime(QStringView displayTime);
