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
// A command that rewrites the box holds the working directory's lock from
// before the load to its end.
enum class BoxUse { Reads, Rewrites };
int RunOnLocalSmsBox(const GlobalOptions& options, const char* usage, BoxUse use,
                     const std::function<int(Session&, SmsBox&)>& work);
