#pragma once

#include "cli_options.h"
#include "notifier.h"

// The command line has no message boxes: each text the window would show
// becomes one line on standard error.
class StderrNotifier : public Notifier {
public:
    void Notify(const QString& text) override { PrintError(text); }
};
