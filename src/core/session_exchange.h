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

// The same for any exchange `work`, which gets the limits to keep to (its
// abort flag included) and must touch nothing the window owns.
void RunWork(Session& session, QObject* context, const QString& what,
             std::function<ExchangeOutcome(const ExchangeLimits&)> work,
             std::function<void(const ExchangeOutcome&)> then);
