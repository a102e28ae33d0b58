#pragma once

#include <array>
#include <QDateTime>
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
// The same written into `room`, without an allocation; the view is into
// `room`, or `deviceTime` itself when it is no device time.
using DisplayTimeRoom = std::array<char16_t, 19>;
QStringView ToDisplayTime(QStringView deviceTime, DisplayTimeRoom& room);

// "YYYYMMDDhhmmss" of a display time "YYYY-MM-DD hh:mm:ss" (the characters at
// 0-3, 5-6, 8-9, 11-12, 14-15, 17-18); a text of another length comes back
// unchanged.
QString ToDeviceTime(QStringView displayTime);

// The device time of a local time.
QString DeviceTimeOf(const QDateTime& time);

// True for "YYYY-MM-DD hh:mm:ss" with digits where the digits go.
bool IsDisplayTime(QStringView time);
