/*
 * Declares `ussd box`: its help text, read as Latin-1, and its entry point, which takes only the
 * words after "box".
 */
#pragma once

#include <QStringList>

#include "cli_options.h"

// Printed alone for `ussd box --help` and after kUssdUsage for `ussd --help`, so it uses the same
// two-space indent as the other usage texts.
inline constexpr char kUssdBoxUsage[] =
    "  ussd box --port N [--reset] [--format table|json|csv]\n"
    "      Fetches the USSD records that the gateway keeps for port N (1 to 32)\n"
    "      since the begin time in Config_Ussd_N.txt in DIR, as \"recv\" on the USSD\n"
    "      box page does after one getportinfo, and moves that begin time past the\n"
    "      newest record. --reset first starts the begin times from the beginning\n"
    "      as choosing port N on the page does (ports 1 to 16, and 17 to 32 too\n"
    "      when N is above 16), so that every record of the port is listed.\n"
    "      Prints a table of num (the row's place in the output), record (the\n"
    "      gateway's number of the record, which the page shows as num), port,\n"
    "      time, sendbody, state (succeed or fail) and recvbody, one row per line\n"
    "      (line breaks and backslashes in recvbody shown as \\r, \\n and \\\\).\n"
    "      With --format json (or --json) prints one line instead, of the form\n"
    "      [{\"num\":\"15\",\"port\":\"2\",\"time\":\"2016-12-08 10:15:00\",\n"
    "        \"sendbody\":\"*100#\",\"state\":\"succeed\",\"recvbody\":\"Balance\"},...]\n"
    "      with num the gateway's number of the record; --format csv prints those\n"
    "      names and texts as CSV, each line ended by CR LF. Exits 0 when the fetch\n"
    "      worked, also when nothing was new; 1 when the port is unavailable\n"
    "      (state 11), or the gateway could not be reached or refused the query\n"
    "      (the run log tells why).";

// `args`: the words after "box".
int RunUssdBoxCommand(const GlobalOptions& options, const QStringList& args);
