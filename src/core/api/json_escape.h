#pragma once

#include <QString>
#include <QStringView>

// Makes a text safe to stand between the double quotes of a JSON string value,
// so that a quote, backslash or line break in a message can neither break the
// request body nor add fields to it. Non-ASCII text is left as it is.
QString JsonEscape(QStringView text);

// Whether a unit stands for itself in a JSON string value.
inline bool StandsForItselfInJson(char16_t unit) { return unit >= 0x20 && unit != u'"' && unit != u'\\'; }
// How a unit that does not is written; `room` holds a \u00XX.
QStringView JsonEscaped(char16_t unit, char16_t (&room)[6]);

// The same as JsonEscape, handed to `append` piece by piece: runs of units
// that stand for themselves, and escapes.
template <class Append>
void AppendJsonEscaped(QStringView text, Append append) {
    const char16_t* units = text.utf16();
    qsizetype run = 0;
    char16_t room[6];
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (StandsForItselfInJson(units[i])) continue;
        append(text.sliced(run, i - run));
        append(JsonEscaped(units[i], room));
        run = i + 1;
    }
    append(text.sliced(run));
}
