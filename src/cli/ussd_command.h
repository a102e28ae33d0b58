/*
 * Declares the `ussd` command: the send and recv part of its help text, and the entry point that
 * dispatches send, recv and box.
 */
#pragma once

#include "cli_options.h"

// PrintUssdUsage prints this, a line feed, then kUssdBoxUsage, through QString::fromLatin1, so it
// must keep to Latin-1 and end without a line feed.
inline constexpr char kUssdUsage[] =
    "  ussd send --port N TEXT\n"
    "      Sends the USSD code TEXT (such as *100#; at most 255 characters) on port\n"
    "      N (1 to 32) as the USSD dialog's \"send\" does, after one getportinfo. An\n"
    "      unusable port, an empty TEXT or a longer one is refused with the\n"
    "      dialog's words on standard error and exits 1, nothing sent. Prints\n"
    "      \"Send ussd succeed!\" and exits 0 when the gateway sent the code, or\n"
    "      \"Send ussd failed!\" and exits 1 when it did not.\n"
    "  ussd recv --port N\n"
    "      Reads the answer that came back on port N as the dialog's \"recv\" does,\n"
    "      after one getportinfo, and prints it, one line per line of the answer.\n"
    "      Exits 1 when the gateway has no answer of two characters or more (yet)\n"
    "      or the port is refused or the exchange fails, saying why on standard\n"
    "      error.";

// `ussd send`, `ussd recv` and `ussd box`.
int RunUssdCommand(const GlobalOptions& options);
