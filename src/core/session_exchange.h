#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "api/device_exchange.h"

class Session;

// Runs one exchange of an operation with the session's gateway. With the
// session's exchange queue (the window), it waits there and `then` gets the
// outcome later, on `context`'s thread, unless `context` is gone by then;
// without one (the command line), it is made on the spot and `then` runs
// before this returns. `what` names the wait in a few words.
void RunExchange(Session& session, QObject* context, const QString& what, Endpoint endpoint,
                 const QString& body, std::function<void(const ExchangeOutcome&)> then);
