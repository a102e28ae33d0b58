#include "json_escape.h"

#include <algorithm>

QStringView JsonEscaped(char16_t unit, char16_t (&room)[6]) {
    switch (unit) {
        case u'"': return u"\\\"";
        case u'\\': return u"\\\\";
        case u'\n': return u"\\n";
        case u'\r': return u"\\r";
        case u'\t': return u"\\t";
        default: {
            static constexpr char16_t kHex[] = u"0123456789abcdef";
            static constexpr char16_t kStart[] = u"\\u00";
            std::copy_n(kStart, 4, room);
            room[4] = kHex[unit >> 4];
            room[5] = kHex[unit & 0xF];
            return QStringView(room, 6);
        }
    }
}

QString JsonEscape(QStringView text) {
    QString out;
    out.reserve(text.size());
    AppendJsonEscaped(text, [&out](QStringView piece) { out.append(piece); });
    return out;
}
