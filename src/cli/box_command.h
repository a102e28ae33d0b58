/*
 * Holds the box command's usage text and its entry point. The command prints a local received or
 * sent SMS box file as a table, JSON or CSV without contacting a gateway.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kBoxUsage[] =
    "  box (rx | tx) [--format table|json|csv]\n"
    "      Prints the box of received SMS (rx, kept in recvsms.txt in DIR) or of\n"
    "      sent SMS (tx, kept in recvsms_Tx.txt), top row first: a table of num,\n"
    "      phonenum, port, time, from (tx only) and message, one row per line (line\n"
    "      breaks and backslashes in a message shown as \\r, \\n and \\\\). With\n"
    "      --format json (or --json) prints one line instead, of the form\n"
    "      [{\"num\":0,\"phonenum\":\"10086\",\"port\":\"3\",\"time\":\"2024-05-01 12:00:00\",\n"
    "        \"message\":\"hi\"},...]\n"
    "      with \"from\":\"API\" (WEB, EMAIL, API, SYSTEM or ---) before \"message\"\n"
    "      for tx. With --format csv prints CSV: a header row of those names, then\n"
    "      a row per message, texts whole, each line ended by CR LF.\n"
    "      Talks to no gateway. Creates an empty box file when there is\n"
    "      none; when it cannot be opened, says \"Init RecvSMS failed!\" and exits 1.";

/* Returns kExitDone after printing the rows, or what BoxFileNotOpened gives when the box file
   cannot be opened. */
int RunBoxCommand(const GlobalOptions& options);
