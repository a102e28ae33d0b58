/*
 * Declares the `delete-ussd` entry point and its usage text, which the top-level help joins with
 * the other commands' texts.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kDeleteUssdUsage[] =
    "  delete-ussd (--ports LIST | --all-ports)\n"
    "      Deletes every USSD record kept on the gateway for the ports of LIST (such\n"
    "      as 3,12; 1 to 32; an empty LIST sends an empty port list) or for all\n"
    "      ports, as the delete-USSD dialog does, after one getportinfo. --all-ports\n"
    "      with no usable port is refused with the dialog's words on standard error\n"
    "      and exits 1, nothing deleted. Prints \"Delete USSD Succeed!\" or, on a\n"
    "      gateway without USSD, \"No USSD Function\", and exits 0.";

/* Gives kExitUsage for bad arguments or no session, kExitFailed on any other failure, and
   kExitDone otherwise. */
int RunDeleteUssdCommand(const GlobalOptions& options);
