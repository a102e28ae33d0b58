#pragma once

#include <QStringView>

// The leading decimal number of a text the way the gateway's fields are read:
// blanks skipped, an optional sign, then digits; no digits gives 0. Values
// too large for 64 bits stop growing instead of overflowing.
long long DecimalValue(QStringView text);
