#pragma once

#include <functional>

#include "cli_options.h"

class Session;
class SmsBox;
struct SmsBoxKind;

// What `recv` and `box` share: their one argument, "rx" for the received box
// or "tx" for the sent box (or --help, which prints `usage`), and the session
// in DIR, which `work` gets with the box named; it gives the exit status. A
// command that rewrites the box holds the working directory's lock from
// before `work` to its end.
enum class BoxUse { Reads, Rewrites };
int RunOnSmsBoxArgument(const GlobalOptions& options, const char* usage, BoxUse use,
                        const std::function<int(Session&, const SmsBoxKind&)>& work);

// The same with the box loaded from its file as its page loads it at start.
// A box file that cannot be opened says "Init RecvSMS failed!" and exits 1
// before `work` runs.
int RunOnLocalSmsBox(const GlobalOptions& options, const char* usage, BoxUse use,
                     const std::function<int(Session&, SmsBox&)>& work);

// Says "Init RecvSMS failed!" and gives the exit status of a box file that
// could not be opened.
int BoxFileNotOpened(Session& session);
