/*
 * Declares delete-sms: its usage text, printed for --help, and RunDeleteSmsCommand. That function
 * returns 2 on bad usage or when the session cannot be opened, 1 when fetching ports, the port
 * check or the deletion fails, and 0 after printing the gateway's answer.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kDeleteSmsUsage[] =
    "  delete-sms [--box s|r] [--ports LIST | --all-ports] [--numbers LIST]\n"
    "             [--begin TIME --end TIME]\n"
    "      Deletes SMS kept on the gateway as the delete-SMS dialog does, after one\n"
    "      getportinfo: those of the sent box (s, the default) or the received box\n"
    "      (r), on the ports of LIST (such as 3,12; 1 to 32) or on every port, to or\n"
    "      from the numbers of LIST (comma-separated, at most 50; none: any\n"
    "      number), from TIME to TIME (YYYYMMDDhhmmss such as 20121225170000; none:\n"
    "      any time). --all-ports with nothing else clears the whole box; with\n"
    "      neither --ports nor --all-ports the port list goes out empty. The\n"
    "      dialog's checks refuse with its own words on standard error and exit 1,\n"
    "      nothing deleted. Prints \"Delete SMS Succeed!\" or, when nothing\n"
    "      matched, \"No Match SMS\", and exits 0.";

int RunDeleteSmsCommand(const GlobalOptions& options);
