/*
 * Reads a text's leading signed decimal integer, letting it grow only while it stays well below
 * the 64-bit limit.
 */
#include "decimal_value.h"

long long DecimalValue(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    constexpr long long kLimit = 100'000'000'000'000'000LL;
    long long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Digits stop counting once the value reaches 10^17, so twenty nines read as eighteen
        // nines, at most 10^18 - 1.
        if (value < kLimit) value = value * 10 + (text[at].unicode() - u'0');
    }
    return negative ? -value : value;
}
