/*
 * Declares the watch command's help text and its entry point, which takes the parsed global
 * options.
 */
#pragma once

#include "cli_options.h"

/* Each line but the last ends in a newline, so whoever prints this entry decides what follows it. */
inline constexpr char kWatchUsage[] =
    "  watch [--interval SECONDS] [--exec COMMAND] [--json]\n"
    "      Runs until SIGINT or SIGTERM (then exits 0). Every SECONDS (default 30;\n"
    "      1 to 86400) it fetches the received SMS as `recv rx` does, into the same\n"
    "      files, holding DIR's lock only while it fetches. Prints each new SMS,\n"
    "      oldest first, as one line: its row as `box rx` prints it, or with --json\n"
    "      {\"event\":\"sms.received\",\"num\":N,\"phonenum\",\"port\",\"time\",\"message\"}.\n"
    "      With --exec, runs /bin/sh -c COMMAND once per new SMS, oldest first, one\n"
    "      at a time, with VUVOZAZ_PHONENUM, VUVOZAZ_PORT, VUVOZAZ_TIME and\n"
    "      VUVOZAZ_MESSAGE in its environment and the message on its standard\n"
    "      input (UTF-8); the SMS is never part of the command text. The hook's\n"
    "      output goes to standard error. A hook still running after 60 s is killed\n"
    "      with everything it started (for tests, VUVOZAZ_HOOK_TIMEOUT_MS shortens\n"
    "      that); a hook that fails or is killed goes to the run log. When a fetch\n"
    "      fails, the pause doubles, up to 5 minutes, with one line on standard\n"
    "      error, until the gateway answers again.";

/* Its int result is what watch ends with; the usage text promises 0 after SIGINT or SIGTERM. */
int RunWatchCommand(const GlobalOptions& options);
