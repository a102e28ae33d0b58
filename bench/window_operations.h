#pragma once

class TargetTable;

// Opens the main window against a gateway on 127.0.0.1 that answers every
// request after 2 s, drives each operation of the window that makes an
// exchange as an operator does, and adds to `table` the longest stall of the
// window's event loop during each (the longest time its thread took to
// handle one event), against 50 ms, with the 10 ms timer's longest lateness
// beside it.
void MeasureWindowOperations(TargetTable& table);
