#include "json_escape.h"

QString JsonEscape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"': out.append(u"\\\""); break;
            case u'\\': out.append(u"\\\\"); break;
            case u'\n': out.append(u"\\n"); break;
            case u'\r': out.append(u"\\r"); break;
            case u'\t': out.append(u"\\t"); break;
            default:
                if (c.unicode() < 0x20) {
                    static constexpr char16_t kHex[] = u"0123456789abcdef";
                    out.append(u"\\u00");
                    out.append(QChar(kHex[c.unicode() >> 4]));
                    out.append(QChar(kHex[c.unicode() & 0xF]));
                } else {
                    out.append(c);
                }
        }
    }
    return out;
}
