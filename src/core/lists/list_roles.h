#pragma once

#include <Qt>

// How a row or cell of a list should stand out; the window picks the colours.
enum class RowTone { Plain, Warning, Alarm, Muted };

// The model role that gives a cell's RowTone as an int; nothing for plain.
inline constexpr int kToneRole = Qt::UserRole + 1;
