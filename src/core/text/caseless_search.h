#pragma once

#include <QString>
#include <QStringView>

// A text to look for ignoring case (as QString's case-insensitive search
// does), made once for a search through many texts: a list's filter looks
// through every row of a large box at each keystroke. The text is found by
// scanning for the units that fold to its first one, eight units at a time,
// then comparing the rest case-folded; a text holding a surrogate pair, or
// whose first unit has more than three such forms, is looked for by Qt.
class CaselessNeedle {
public:
    explicit CaselessNeedle(const QString& text);

    bool FoundIn(QStringView haystack) const;
    bool IsEmpty() const { return text_.isEmpty(); }

private:
    QString text_;
    QString folded_;
    // The units a match can start with, when scanned.
    bool scanned_ = false;
    char16_t first_[3] = {};
};
