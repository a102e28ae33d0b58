/*
 * Declares `results` and its usage text, which `results --help` and the top-level help print.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kResultsUsage[] =
    "  results [--format table|json|csv]\n"
    "  results --follow [--wait SECONDS] [--format table|json|csv]\n"
    "      Prints the send-result list kept in sendsms.txt in DIR, top row first:\n"
    "      a table of num, taskid, phonenum, port, time, state and message, one\n"
    "      row per line (line breaks and backslashes in a message shown as \\r, \\n\n"
    "      and \\\\). With --format json (or --json) prints one line instead, of\n"
    "      the form\n"
    "      [{\"taskid\":\"5\",\"phonenum\":\"10086\",\"port\":\"2\",\n"
    "        \"time\":\"2024-05-01 12:00:00\",\"state\":\"succeed\",\"message\":\"hi\"},...]\n"
    "      With --format csv prints CSV: a header row of those names, then a row\n"
    "      per result, texts whole, each line ended by CR LF.\n"
    "      Talks to no gateway. Creates an empty sendsms.txt when there is none;\n"
    "      when it cannot be opened, says \"Init SendSMS failed!\" and exits 1.\n"
    "      With --follow, first takes back the numbers that sendtasks.txt in DIR\n"
    "      holds (left by `send` or a closed window) and follows their delivery\n"
    "      as `send --wait` does, for at most SECONDS (60 unless given): their\n"
    "      final results go into sendsms.txt and leave sendtasks.txt, and the new\n"
    "      rows are printed as above. Exits 0 when every number has its final\n"
    "      result, 1 when time ran out (those numbers stay in sendtasks.txt) or\n"
    "      a number's result could not be read (the run log tells why).";

/* Gives kExitUsage for bad arguments or no session. Gives kExitFailed when a file cannot be opened
   or read, the lock is not taken, the waiting numbers are not saved, or the follow reports
   failure. Gives kExitDone otherwise. */
int RunResultsCommand(const GlobalOptions& options);
