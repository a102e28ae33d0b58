/*
 * Converts between the gateway's 14-digit times and the display form "YYYY-MM-DD hh:mm:ss", and
 * checks both shapes. Any text that is not a device time passes through unchanged, so odd fields
 * still show.
 */
#include "device_time.h"

#include <algorithm>

namespace {
constexpr qsizetype kDeviceTimeLength = 14;
constexpr qsizetype kDisplayTimeLength = 19;
}  // namespace

bool IsDeviceTime(QStringView time) {
    return time.size() == kDeviceTimeLength &&
           std::all_of(time.begin(), time.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringView ToDisplayTime(QStringView deviceTime, DisplayTimeRoom& room) {
    static_assert(std::tuple_size_v<DisplayTimeRoom> == kDisplayTimeLength);
    if (!IsDeviceTime(deviceTime)) return deviceTime;
    // YYYYMMDDhhmmss into YYYY-MM-DD hh:mm:ss: where each unit goes.
    constexpr std::array<int, kDeviceTimeLength> kTo{0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    room[4] = room[7] = u'-';
    room[10] = u' ';
    room[13] = room[16] = u':';
    for (qsizetype i = 0; i < kDeviceTimeLength; ++i) room[size_t(kTo[size_t(i)])] = deviceTime[i].unicode();
    // The view points into room, so it is valid only while room lives and is not rewritten.
    return QStringView(room.data(), kDisplayTimeLength);
}

QString ToDisplayTime(QStringView deviceTime) {
    DisplayTimeRoom room;
    return ToDisplayTime(deviceTime, room).toString();
}

// Only the length is checked. The separators at 4, 7, 10, 13 and 16 are dropped whatever they
// hold.
QString ToDeviceTime(QStringView displayTime) {
    if (displayTime.size() != kDisplayTimeLength) return displayTime.toString();
    QString device;
    device.reserve(kDeviceTimeLength);
    // "2012-12-25 17:00:00" gives "20121225170000": four year digits, then five pairs.
    for (const qsizetype from : {0, 5, 8, 11, 14, 17}) {
        device.append(displayTime.sliced(from, from == 0 ? 4 : 2));
    }
    return device;
}

QString DeviceTimeOf(const QDateTime& time) { return time.toString(QStringLiteral("yyyyMMddHHmmss")); }

bool IsDisplayTime(QStringView time) {
    constexpr QStringView kShape = u"0000-00-00 00:00:00";
    if (time.size() != kShape.size()) return false;
    for (qsizetype i = 0; i < time.size(); ++i) {
        const bool digit = time[i] >= u'0' && time[i] <= u'9';
        // A '0' in kShape marks a digit slot; every other position must match kShape exactly.
        if (kShape[i] == u'0' ? !digit : time[i] != kShape[i]) return false;
    }
    return true;
}
