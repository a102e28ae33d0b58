#pragma once

#include <QStringList>
#include <optional>

#include "sms/compose_sms.h"

// What `send` was asked to do: the message as the compose dialog would hold
// it, and how long to follow its delivery, or only to check it.
struct SendArguments {
    ComposedSms sms;
    std::optional<int> waitSeconds;
    bool dryRun = false;  // check and say what would be sent; post nothing
    bool help = false;
};

// Nothing, after saying why on standard error, when the arguments do not
// describe one message: a missing or doubled choice, a bad port list or wait,
// a wait with a dry run, or a message file that cannot be read.
std::optional<SendArguments> ParseSendArguments(const QStringList& args);

// Reads the SECONDS of a --wait, 0 to a day; false, after saying why on
// standard error, for anything else.
bool ReadWait(const QString& text, std::optional<int>& waitSeconds);
