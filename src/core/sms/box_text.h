#pragma once

#include <QString>
#include <QStringView>

// The one-line form of message texts in the box files, and the trimming of
// texts handed to the compose dialog.

// CR and LF become U+007F, "%" U+0007, "|" U+0006; same length.
QString EscapeForFile(QStringView text);
// The same, written at `to`, which has room for it (saving a box fills one
// text of the file's size); returns where it ends.
char16_t* CopyEscapedForFile(char16_t* to, QStringView text);
// The decimal digits of `value` (0 or more), written at `to`, which has room
// for ten; returns where they end.
char16_t* CopyDecimal(char16_t* to, int value);
// Two U+007F become CR LF, a lone U+007F LF; U+0007 "%", U+0006 "|".
QString UnescapeFromFile(QStringView text);
// The same written into `room`, whose storage is reused, when it needs
// unescaping; the view is into `room` or `text`.
QStringView UnescapeFromFile(QStringView text, QString& room);
// Ends the text before a CR that is second to last (so "ab\r\n" and
// "ab\rc" both give "ab"), else drops a trailing LF.
QString StripTrailingLineBreak(const QString& text);

// Takes the text before the next `separator` off `rest`; a missing separator
// gives an empty field and leaves `rest` whole for the fields after it.
QStringView TakeField(QStringView& rest, char16_t separator);

// Whether `text` holds `a`, `b` or `c`: one pass, eight units at a time where
// the processor allows, for the checks every line of a large box goes through.
bool HoldsAnyOf(QStringView text, char16_t a, char16_t b, char16_t c);
