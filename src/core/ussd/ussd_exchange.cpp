#include "ussd_exchange.h"

#include "on_the_spot.h"

#include <optional>

#include "api/requests.h"
#include "device/port_state.h"
#include "session.h"
#include "sms/command_exchange.h"
#include "sms/sms_messages.h"
#include "text/decimal_value.h"
#include "text/fixed_text.h"
#include "ussd/ussd_messages.h"

namespace {

// The closing pair that ends an rxussd reply: a double quote and a brace.
constexpr char16_t kClosingPair[] = u"\"}";
// An answer of fewer characters is no answer: the gateway has none yet.
constexpr qsizetype kShortestAnswer = 2;

bool IsGatewaySize(int portCount) {
    return portCount == 4 || portCount == 8 || portCount == 16 || portCount == 32;
}

// Only an unusable port (11) is refused: Need PIN and Need PUK ports may
// still send USSD. Port 0, no port chosen, is not checked.
bool PortUnavailable(Session& session) {
    const int port = session.UssdPort();
    if (port == 0) return false;
    // A port beyond the table exists on no gateway.
    return port > kMaxPorts || session.Ports().portState[size_t(port - 1)] == kUnusablePortState;
}

// The first check a send fails, or nullptr.
const char16_t* CheckSend(Session& session, const QString& text) {
    if (PortUnavailable(session)) return kPortUnavailableMessage;
    if (text.isEmpty()) return kEnterMessageMessage;
    if (text.size() > kUssdTextMaxLength) return kUssdTooLongMessage;
    return nullptr;
}

// The txussd result: the number after the first ':' of the content, or at
// its start when it holds none.
long long TxUssdResult(const QString& content) {
    return DecimalValue(QStringView(content).mid(content.indexOf(u':') + 1));
}

// The answer of a short rxussd content: an optional head up to the first ';'
// (a ';' in first place is part of the answer), then the answer up to the
// closing pair.
std::optional<QString> ReadAnswer(const QString& content) {
    const qsizetype semicolon = content.indexOf(u';');
    const QStringView rest = QStringView(content).mid(semicolon > 0 ? semicolon + 1 : 0);
    const qsizetype end = rest.indexOf(QStringView(kClosingPair));
    if (end < kShortestAnswer) return std::nullopt;
    return rest.first(end).toString().replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

QStringList UssdPortChoices(int portCount) {
    QStringList ports;
    if (!IsGatewaySize(portCount)) return ports;
    for (int port = 1; port <= portCount; ++port) ports << QString::number(port);
    return ports;
}

bool SelectUssdPort(Session& session, int selectedIndex) {
    const auto port = static_cast<std::uint8_t>(selectedIndex + 1);
    const bool changed = port != session.UssdPort();
    session.UssdPort() = port;
    return changed;
}

void SendUssd(Session& session, QObject* context, const QString& text, UssdSendDone done) {
    if (const char16_t* problem = CheckSend(session, text)) {
        session.Notify().Notify(Text(problem));
        return done(UssdSendOutcome::Stopped);
    }
    RunCommand(session, context, Text(kSendingUssdWait), Endpoint::TaskHandle,
               requests::TxUssd(session.UssdPort(), text), kSendUssdPostErrorLog,
               [done = std::move(done)](const CommandResult& result) {
                   if (!result.content) return done(UssdSendOutcome::Stopped);
                   done(TxUssdResult(*result.content) == 1 ? UssdSendOutcome::Sent : UssdSendOutcome::NotSent);
               });
}

UssdSendOutcome SendUssd(Session& session, const QString& text) {
    return OnTheSpot(UssdSendOutcome::Stopped,
                     [&](UssdSendDone done) { SendUssd(session, nullptr, text, std::move(done)); });
}

QString UssdSendAnswer(UssdSendOutcome outcome) {
    switch (outcome) {
        case UssdSendOutcome::Sent:
            return Text(kSendUssdSucceedMessage);
        case UssdSendOutcome::NotSent:
            return Text(kSendUssdFailedMessage);
        case UssdSendOutcome::Stopped:
            break;
    }
    return {};
}

void ReceiveUssdReply(Session& session, QObject* context, UssdReplyDone done) {
    if (PortUnavailable(session)) {
        session.Notify().Notify(Text(kPortUnavailableMessage));
        return done(UssdReplyOutcome::Stopped, QString());
    }
    RunCommand(session, context, Text(kReadingUssdWait), Endpoint::QueryInfo,
               requests::RxUssd(session.UssdPort()), kRecvUssdPostErrorLog,
               [done = std::move(done)](const CommandResult& result) {
                   if (!result.content) return done(UssdReplyOutcome::Stopped, QString());
                   std::optional<QString> read = ReadAnswer(*result.content);
                   if (!read) return done(UssdReplyOutcome::NoAnswer, QString());
                   done(UssdReplyOutcome::Answered, *read);
               });
}

UssdReplyOutcome ReceiveUssdReply(Session& session, QString& answer) {
    UssdReplyOutcome outcome = UssdReplyOutcome::Stopped;
    ReceiveUssdReply(session, nullptr, [&](UssdReplyOutcome replied, const QString& text) {
        outcome = replied;
        if (replied == UssdReplyOutcome::Answered) answer = text;
    });
    return outcome;
}
