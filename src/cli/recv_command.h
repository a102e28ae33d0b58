/*
 * Declares `recv` and its usage text, which `recv --help` and the top-level help print.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kRecvUsage[] =
    "  recv (rx | tx) [--format table|json|csv]\n"
    "      Fetches what the gateway received (rx, one queryrxsms) or sent (tx, one\n"
    "      querysxsms) since the begin time kept in Config.txt or Config_Tx.txt in\n"
    "      DIR, as the \"recv\" button of the box's page does: the records go on top\n"
    "      of recvsms.txt or recvsms_Tx.txt, the last one first, and the begin time\n"
    "      moves on past the newest. Prints the new rows as `box` does. Exits 0\n"
    "      when the fetch worked, also when nothing was new; 1 when the gateway\n"
    "      could not be reached or refused the query, or the box file could not be\n"
    "      written (the run log tells why). A box file that cannot be opened says\n"
    "      \"Init RecvSMS failed!\" and exits 1 before anything is sent.";

/* Gives kExitUsage for bad arguments or no session, kExitFailed when the box cannot be opened or
   the fetch fails, and kExitDone otherwise. */
int RunRecvCommand(const GlobalOptions& options);
