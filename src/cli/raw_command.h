/*
 * Declares `raw` and its usage text, which `raw --help` and the top-level help print.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kRawUsage[] =
    "  raw [--url URL] [EVENT]\n"
    "      Posts EVENT exactly as typed (default {\"event\":\"getportinfo\"}) to URL\n"
    "      (default http://SERVER/API/QueryInfo) and prints the reply unchanged.";

int RunRawCommand(const GlobalOptions& options);
