/*
 * Sends an operation's exchange through the session's exchange queue when there is one; otherwise
 * it runs the work and its continuation at once, with default ExchangeLimits. RunExchange wraps a
 * plain endpoint post as such work.
 */
#include "session_exchange.h"

#include "api/exchange_queue.h"
#include "session.h"

void RunWork(Session& session, QObject* context, const QString& what,
             std::function<ExchangeOutcome(const ExchangeLimits&)> work,
             std::function<void(const ExchangeOutcome&)> then) {
    ExchangeQueue* queue = session.Exchanges();
    if (!queue) return then(work(ExchangeLimits{}));
    queue->Run(context, what, std::move(work), std::move(then));
}

void RunExchange(Session& session, QObject* context, const QString& what, Endpoint endpoint,
                 const QString& body, std::function<void(const ExchangeOutcome&)> then) {
    // The settings are copied at the call, so a queued exchange posts with them as they stood when
    // it was asked for.
    RunWork(session, context, what,
            [settings = session.Settings().Snapshot(), &log = session.Log(), endpoint, body](
                const ExchangeLimits& limits) { return Exchange(settings, log, endpoint, body, limits); },
            std::move(then));
}
