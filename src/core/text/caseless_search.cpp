#include "caseless_search.h"

#include <algorithm>

#include "text/unit_scan.h"

namespace {

// Every unit whose simple case folding is `folded` ("k", "K" and the KELVIN
// SIGN for "k"), when there are at most three.
bool FirstUnits(char16_t folded, char16_t (&units)[3]) {
    int found = 0;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (QChar::isSurrogate(unit) || QChar::toCaseFolded(unit) != folded) continue;
        if (found == 3) return false;
        units[found++] = char16_t(unit);
    }
    std::fill(units + found, units + 3, units[0]);
    return found > 0;
}

}  // namespace

CaselessNeedle::CaselessNeedle(const QString& text) : text_(text), folded_(text.toCaseFolded()) {
    // Surrogate pairs fold as whole characters, which the unit by unit
    // comparison below cannot do.
    const bool bmpOnly = std::ranges::none_of(text_, [](QChar c) { return c.isSurrogate(); });
    scanned_ = !text_.isEmpty() && bmpOnly && FirstUnits(folded_.front().unicode(), first_);
}

bool CaselessNeedle::FoundIn(QStringView haystack) const {
    if (!scanned_) return haystack.contains(text_, Qt::CaseInsensitive);
    const qsizetype size = folded_.size();
    const QChar* const folded = folded_.constData();
    qsizetype from = 0;
    while (haystack.size() - from >= size) {
        const qsizetype at = IndexOfAnyOf(haystack.sliced(from, haystack.size() - from - size + 1), first_[0],
                                          first_[1], first_[2]);
        if (at < 0) return false;
        const qsizetype start = from + at;
        qsizetype matched = 1;
        while (matched < size && haystack[start + matched].toCaseFolded() == folded[matched]) ++matched;
        if (matched == size) return true;
        from = start + 1;
    }
    return false;
}
