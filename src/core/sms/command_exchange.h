#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "api/requests.h"

class Session;

// Posts one request that the operator started and tells the operator at the
// first failure: a failed post is written to the run log as `postErrorLog`
// and shown as "Post error! ...", a refused reply (the check keeps it in the
// run log) is shown as "Decode error!". The reply cut down to its content
// when the gateway took it.

// What came of a command.
struct CommandResult {
    std::optional<QString> content;
    // No reply came, but the request went out: the gateway may have acted on it.
    bool mayHaveArrived = false;
};

// Through the session's exchange queue when it has one (`then` runs later,
// on `context`'s thread), else on the spot. `what` names the wait.
void RunCommand(Session& session, QObject* context, const QString& what, Endpoint endpoint,
                const QString& body, const char16_t* postErrorLog,
                std::function<void(const CommandResult&)> then);
