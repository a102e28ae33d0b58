/*
 * Declares the `send` command: the help text it prints and the function that runs it. That
 * function parses the words after `send`, opens a session, fetches the port states once, and then
 * either checks and describes one SMS or sends it, following its delivery when asked.
 */
#pragma once

#include "cli_options.h"

/* Printed through QString::fromLatin1 for `send --help`, so it must keep to Latin-1. The files and
   exit cases it names are those RunSendCommand and its helpers give. */
inline constexpr char kSendUsage[] =
    "  send --to NUMBERS (--ports LIST | --auto) [--ucs2]\n"
    "       (--message TEXT | --message-file FILE) [--wait SECONDS | --dry-run]\n"
    "      Sends one SMS as the compose dialog does, after one getportinfo:\n"
    "      NUMBERS exactly as given (comma-separated, at most 50), over the ports\n"
    "      of LIST (such as 3,12; 1 to 32) or over ports the gateway chooses;\n"
    "      GSM 7-bit text unless --ucs2; the message as typed or read from FILE\n"
    "      as UTF-8. The dialog's checks refuse a message with its own words on\n"
    "      standard error and exit 1, nothing sent. Once sent, writes its numbers\n"
    "      to sendtasks.txt in DIR (for `results --follow` or the window), prints\n"
    "      the task id (\"taskid 5\", with --json {\"taskid\":5}) and exits 0; 3\n"
    "      when sendtasks.txt cannot be written.\n"
    "      With --wait, follows the delivery instead, about once a second for at\n"
    "      most SECONDS, taking the final results into sendsms.txt in DIR as the\n"
    "      send-result page does, and prints them as `results` does. Exits 0 when\n"
    "      every number has its final result (succeed or failed), 1 when time ran\n"
    "      out (the numbers still waiting go to sendtasks.txt) or a number's\n"
    "      result could not be read (the run log tells why).\n"
    "      With --dry-run, runs the same checks but sends and records nothing;\n"
    "      prints what would be sent, one item a line (numbers: NUMBERS, with a\n"
    "      line feed as \\n; ports: the port field, -1 with --auto; encoding:\n"
    "      GSM-7bit or UCS2; characters: septets or UCS-2 units as a phone counts\n"
    "      them; parts: the SMS it takes) or, with --json, one object, and exits 0.";

/* Returns kExitUsage for bad arguments or a session that does not open. Returns kExitFailed when a
   check, the port fetch, the send or the wait fails. Returns kExitSentUnfollowed when the message
   went out but its results cannot be followed or, without --wait, sendtasks.txt cannot be written.
   Returns kExitDone otherwise. */
int RunSendCommand(const GlobalOptions& options);
