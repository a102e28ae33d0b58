#pragma once

class TargetTable;

// Opens the main window on a received box of 100,000 rows and types into
// the filter field over its list, a key at a time, as an operator does;
// adds to `table` the longest keystroke (from the key to the list redrawn)
// against 50 ms, and, for comparison, the median keystroke beside a plain
// scan of the same texts with Qt's caseless QString::contains for the same
// filter, made in the same run after each key.
void MeasureFilterTyping(TargetTable& table);
