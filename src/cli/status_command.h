/*
 * Declares `status`: its help text, printed through QString::fromLatin1 and so kept to Latin-1,
 * and the function that runs it and returns its exit status.
 */
#pragma once

#include "cli_options.h"

inline constexpr char kStatusUsage[] =
    "  status\n"
    "      Asks the gateway for the state of its ports (one getportinfo) and prints\n"
    "      a table of port number, state code and state text, at most 32 ports.\n"
    "      With --json prints one line instead, of the form\n"
    "      {\"connected\":true,\"portCount\":N,\n"
    "       \"ports\":[{\"port\":1,\"code\":0,\"state\":\"idle\"},...]}\n"
    "      When the gateway cannot be reached or refuses the request, says so on\n"
    "      standard error and exits 1; the run log tells why.";

int RunStatusCommand(const GlobalOptions& options);
