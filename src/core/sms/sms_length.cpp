#include "sms_length.h"

#include <algorithm>

#include "sms/sms_messages.h"
#include "window_texts.h"

namespace {

struct PartSizes {
    qsizetype single;  // a message that fits in one SMS
    qsizetype part;    // each part of a longer one, after its concatenation header
};
constexpr PartSizes kGsm7Sizes{160, 153};
constexpr PartSizes kUcs2Sizes{70, 67};
constexpr qsizetype kNamedNeedingUcs2 = 3;

// Characters of the GSM 7-bit extension table that ASCII holds: each goes
// out as an escape septet followed by its own.
bool IsGsm7Extension(QChar c) {
    return QStringView(u"^{}\\[]~|").contains(c);
}

// The UTF-16 units of the character that starts at `i`.
qsizetype CharacterUnits(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The character itself, or its code point when it would not show.
QString Named(const QString& character) {
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : character[0].unicode();
    if (QChar::isPrint(code) && !QChar::isSpace(code)) return character;
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

}  // namespace

SmsLength CountSms(QStringView message, SmsEncoding encoding) {
    const bool ucs2 = encoding == SmsEncoding::Ucs2;
    const PartSizes sizes = ucs2 ? kUcs2Sizes : kGsm7Sizes;
    SmsLength length;
    qsizetype inLastPart = 0;
    for (qsizetype i = 0; i < message.size();) {
        const qsizetype units = CharacterUnits(message, i);
        const qsizetype weight = ucs2 ? units : (IsGsm7Extension(message[i]) ? 2 : 1);
        if (length.parts == 0 || inLastPart + weight > sizes.part) {
            ++length.parts;
            inLastPart = 0;
        }
        inLastPart += weight;
        length.characters += weight;
        i += units;
    }
    // Parts are only needed beyond one SMS; up to then the whole SMS is room.
    if (length.characters <= sizes.single) length.parts = length.characters > 0 ? 1 : 0;
    return length;
}

QStringList CharactersNeedingUcs2(QStringView message) {
    QStringList found;
    for (qsizetype i = 0; i < message.size();) {
        const QStringView character = message.sliced(i, CharacterUnits(message, i));
        if (character.front().unicode() >= 0x80 && !found.contains(character))
            found.append(character.toString());
        i += character.size();
    }
    return found;
}

QString EncodingName(SmsEncoding encoding) {
    return Text(encoding == SmsEncoding::Ucs2 ? kUcs2Item : kGsm7BitItem);
}

QString SmsLengthText(SmsLength length, SmsEncoding encoding) {
    return Text(kSmsLengthText)
        .arg(QString::number(length.characters),
             Text(length.characters == 1 ? kCharacterWord : kCharactersWord),
             QString::number(length.parts), EncodingName(encoding));
}

QString NeedUcs2Text(const QStringList& characters) {
    if (characters.isEmpty()) return {};
    QStringList named;
    for (const QString& character :
         characters.first(std::min(characters.size(), kNamedNeedingUcs2))) {
        named.append(Named(character));
    }
    QString list = named.join(QStringLiteral(", "));
    if (characters.size() > kNamedNeedingUcs2) list += Text(kMoreCharactersMark);
    return Text(characters.size() == 1 ? kNeedsUcs2Text : kNeedUcs2Text).arg(list);
}
