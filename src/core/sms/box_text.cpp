#include "box_text.h"

namespace {
constexpr char16_t kEscapedLineBreak = u'\x7F';
constexpr char16_t kEscapedPercent = u'\x07';
constexpr char16_t kEscapedBar = u'\x06';
}  // namespace

void AppendEscapedForFile(QString& out, QStringView text) {
    const qsizetype start = out.size();
    out.append(text);
    QChar* units = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (units[i].unicode()) {
            case u'\r':
            case u'\n': units[i] = kEscapedLineBreak; break;
            case u'%': units[i] = kEscapedPercent; break;
            case u'|': units[i] = kEscapedBar; break;
            default: break;
        }
    }
}

QString EscapeForFile(QStringView text) {
    QString escaped;
    AppendEscapedForFile(escaped, text);
    return escaped;
}

QString UnescapeFromFile(QStringView text) {
    QString plain(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        switch (unit) {
            case kEscapedLineBreak:
                // CR and LF escape alike: a pair was CR LF, a single one is read as LF.
                if (i + 1 < text.size() && text[i + 1] == kEscapedLineBreak) {
                    plain[i] = u'\r';
                    plain[++i] = u'\n';
                } else {
                    plain[i] = u'\n';
                }
                break;
            case kEscapedPercent: plain[i] = u'%'; break;
            case kEscapedBar: plain[i] = u'|'; break;
            default: plain[i] = unit; break;
        }
    }
    return plain;
}

QString StripTrailingLineBreak(const QString& text) {
    // A text of one character is handed on as it is, even a lone LF.
    if (text.size() < 2) return text;
    if (text.endsWith(u"\r\n")) return text.chopped(2);
    if (text.endsWith(u'\n')) return text.chopped(1);
    return text;
}
