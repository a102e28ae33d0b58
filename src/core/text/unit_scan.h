#pragma once

#include <QStringView>

// The index of the first unit of `text` that is `a`, `b` or `c`, or -1: one
// pass, eight units at a time where the processor allows, for the scans that
// go through every line of a large box.
qsizetype IndexOfAnyOf(QStringView text, char16_t a, char16_t b, char16_t c);
