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

QString NextBeginTime(QStringView deviceTime) {
    QString next = deviceTime.toString();
    if (!IsDeviceTime(deviceTime)) return next;
    QChar& last = next[kDeviceTimeLength - 1];
    if (last == u'9') {
        // Only the seconds' tens digit takes the carry: "...059" gives
        // "...060", which the gateway reads as just after the minute.
        last = u'0';
        QChar& tens = next[kDeviceTimeLength - 2];
        tens = QChar(tens.unicode() + 1);
    } else {
        last = QChar(last.unicode() + 1);
    }
    return next;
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
