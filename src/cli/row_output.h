#pragma once

#include "lists/printed_rows.h"

struct GlobalOptions;

// Prints a list's rows to standard output as they are walked: the table,
// or the JSON or CSV the options ask for.
void PrintRows(const GlobalOptions& options, const PrintedRows& rows);
