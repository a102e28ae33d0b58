#include "session_exchange.h"

#include "api/exchange_queue.h"
#include "session.h"

void RunExchange(Session& session, QObject* context, const QString& what, Endpoint endpoint,
                 const QString& body, std::function<void(const ExchangeOutcome&)> then) {
    ExchangeQueue* queue = session.Exchanges();
    if (!queue) {
        then(Exchange(session.Settings().Snapshot(), session.Log(), endpoint, body));
        return;
    }
    queue->Run(
        context, what,
        [settings = session.Settings().Snapshot(), &log = session.Log(), endpoint, body](const ExchangeLimits& limits) {
            return Exchange(settings, log, endpoint, body, limits);
        },
        std::move(then));
}
