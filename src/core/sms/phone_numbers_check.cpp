/*
 * Scans once and stops at the first character outside the allowed set or at the 50th comma, so it
 * is commas, not numbers, that are counted.
 */
#include "phone_numbers_check.h"

#include "sms/sms_messages.h"

QString CheckPhoneNumbers(const QString& numbers) {
    constexpr int kMaxCommas = 49;
    int commas = 0;
    for (const QChar c : numbers) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u',' || c == u' ' || c == u'+' ||
                             c == u'\n';
        if (!allowed) return QString::fromUtf16(kBadNumbersMessage);
        if (c == u',' && ++commas > kMaxCommas) return QString::fromUtf16(kTooManyNumbersMessage);
    }
    return {};
}
