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

QString ToDisplayTime(QStringView deviceTime) {
    if (!IsDeviceTime(deviceTime)) return deviceTime.toString();
    const auto part = [&](qsizetype from, qsizetype length) { return deviceTime.sliced(from, length); };
    QString display;
    display.reserve(kDisplayTimeLength);
    display.append(part(0, 4)).append(u'-').append(part(4, 2)).append(u'-').append(part(6, 2));
    display.append(u' ').append(part(8, 2)).append(u':').append(part(10, 2)).append(u':');
    display.append(part(12, 2));
    return display;
}

QString ToDeviceTime(QStringView displayTime) {
    if (displayTime.size() != kDisplayTimeLength) return displayTime.toString();
    QString device;
    device.reserve(kDeviceTimeLength);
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
        if (kShape[i] == u'0' ? !digit : time[i] != kShape[i]) return false;
    }
    return true;
}
