#include "box_text.h"

#include <array>

#include "text/unit_scan.h"

namespace {
constexpr char16_t kEscapedLineBreak = u'\x7F';
constexpr char16_t kEscapedPercent = u'\x07';
constexpr char16_t kEscapedBar = u'\x06';

// The file form of every ASCII unit; the others stand for themselves. A table
// copy, not a branch per unit: saving a large box is mostly this loop.
constexpr auto kFileForm = [] {
    std::array<char16_t, 128> form{};
    for (char16_t unit = 0; unit < form.size(); ++unit) form[unit] = unit;
    form[u'\r'] = kEscapedLineBreak;
    form[u'\n'] = kEscapedLineBreak;
    form[u'%'] = kEscapedPercent;
    form[u'|'] = kEscapedBar;
    return form;
}();
}  // namespace

char16_t* CopyEscapedForFile(char16_t* to, QStringView text) {
    const char16_t* from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = from[i];
        to[i] = unit < kFileForm.size() ? kFileForm[unit] : unit;
    }
    return to + text.size();
}

char16_t* CopyDecimal(char16_t* to, int value) {
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) *to++ = digits[--count];
    return to;
}

QString EscapeForFile(QStringView text) {
    QString escaped(text.size(), Qt::Uninitialized);
    CopyEscapedForFile(reinterpret_cast<char16_t*>(escaped.data()), text);
    return escaped;
}

QString UnescapeFromFile(QStringView text) {
    QString plain;
    const QStringView unescaped = UnescapeFromFile(text, plain);
    // Nothing escaped: the text itself came back.
    return unescaped.data() == plain.constData() ? plain : unescaped.toString();
}

QStringView UnescapeFromFile(QStringView text, QString& plain) {
    // Most texts hold nothing escaped: a search spares copying them.
    constexpr qsizetype kWorthSearching = 32;
    if (text.size() >= kWorthSearching && !HoldsAnyOf(text, kEscapedLineBreak, kEscapedPercent, kEscapedBar)) {
        return text;
    }
    plain.resize(text.size());
    char16_t* to = reinterpret_cast<char16_t*>(plain.data());
    const char16_t* from = text.utf16();
    const qsizetype size = text.size();
    // Raw units: the checked QChar access costs a third of reading a box.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = from[i];
        switch (unit) {
            case kEscapedLineBreak:
                // CR and LF escape alike: a pair was CR LF, a single one is read as LF.
                if (i + 1 < size && from[i + 1] == kEscapedLineBreak) {
                    to[i] = u'\r';
                    to[++i] = u'\n';
                } else {
                    to[i] = u'\n';
                }
                break;
            case kEscapedPercent: to[i] = u'%'; break;
            case kEscapedBar: to[i] = u'|'; break;
            default: to[i] = unit; break;
        }
    }
    return plain;
}

QString StripTrailingLineBreak(const QString& text) {
    // A text of one character is handed on as it is, even a lone LF.
    if (text.size() < 2) return text;
    // A CR second to last ends the text, whatever follows it.
    if (text.at(text.size() - 2) == u'\r') return text.chopped(2);
    if (text.endsWith(u'\n')) return text.chopped(1);
    return text;
}

QStringView TakeField(QStringView& rest, char16_t separator) {
    const qsizetype end = rest.indexOf(separator);
    if (end < 0) return {};
    const QStringView field = rest.first(end);
    rest = rest.sliced(end + 1);
    return field;
}

bool HoldsAnyOf(QStringView text, char16_t a, char16_t b, char16_t c) { return IndexOfAnyOf(text, a, b, c) >= 0; }
