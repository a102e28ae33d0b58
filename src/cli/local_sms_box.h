#pragma once

#include <functional>

#include "cli_options.h"

class Session;
class SmsBox;

// What `recv` and `box` share: their one argument, "rx" for the received box
// or "tx" for the sent box (or --help, which prints `usage`), the session in
// DIR, and the box loaded from its file as its page loads it at start. A box
// file that cannot be opened says "Init RecvSMS failed!" and exits 1 before
// `work` runs; otherwise `work` gets the loaded box and gives the exit status.
int RunOnLocalSmsBox(const GlobalOptions& options, const char* usage,
                     const std::function<int(Session&, SmsBox&)>& work);
