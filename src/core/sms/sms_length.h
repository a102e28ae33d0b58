#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "api/requests.h"

// How long a message is once sent, counted as a phone counts it: in septets
// with GSM-7bit (^ { } \ [ ] ~ | take two, an escape and the character), in
// UTF-16 code units with UCS2. One SMS holds 160 septets or 70 units; a longer
// message goes in parts of 153 or 67, filled in order, and a two-unit
// character that would straddle two parts starts the next one.
struct SmsLength {
    qsizetype characters = 0;  // septets or code units, as the encoding counts
    qsizetype parts = 0;
};

SmsLength CountSms(QStringView message, SmsEncoding encoding);

// The characters GSM-7bit cannot carry, as the send check refuses them (any
// UTF-16 unit at or above U+0080): each once, in the order they first appear,
// a surrogate pair as one character.
QStringList CharactersNeedingUcs2(QStringView message);

// "GSM-7bit" or "UCS2", as the encoding combo names them.
QString EncodingName(SmsEncoding encoding);

// "152 characters · 1 SMS · GSM-7bit" ("1 character" for one).
QString SmsLengthText(SmsLength length, SmsEncoding encoding);

// "é, ñ need UCS2" ("é needs UCS2" for one): at most three named, then ", …";
// empty when there are none. A character that would not show (a no-break
// space) is named by its code point, U+00A0.
QString NeedUcs2Text(const QStringList& characters);
