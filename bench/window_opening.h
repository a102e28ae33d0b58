#pragma once

class TargetTable;

// Opens the main window on working directories holding a received box of
// 100,000 and of 1,000,000 rows, and adds to `table` the time from making
// the window to its being shown and exposed, against 200 ms, and, for
// information, the time until the box's rows are in its list, and the memory
// the window then holds above an empty start, against 1.5 times the file's
// size.
void MeasureWindowOpening(TargetTable& table);
