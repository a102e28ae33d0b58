#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <initializer_list>

#include "lists/list_columns.h"
#include "text/caseless_search.h"

// What each of the window's lists offers beside its model: its columns as
// printed and exported, and what its filter and its ticks need.
class ListFacets {
public:
    virtual ~ListFacets() = default;

    virtual ListColumns Columns() const = 0;
    // A filter text in the form RowHolds looks for it.
    virtual QString SearchForm(const QString& text) const { return text; }
    // Whether row `row`'s number, message, port or state holds `needle` (made
    // of SearchForm), ignoring case; `needle` is never empty.
    virtual bool RowHolds(int row, const CaselessNeedle& needle) const = 0;
    // Whether row `row` is ticked; lists without ticks have none.
    virtual bool RowTicked(int) const { return false; }
};

// Whether any of `texts` holds `needle`.
inline bool AnyHolds(std::initializer_list<QStringView> texts, const CaselessNeedle& needle) {
    return std::ranges::any_of(texts, [&needle](QStringView text) { return needle.FoundIn(text); });
}
