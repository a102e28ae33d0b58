#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <QStringList>

class Session;

// What the USSD dialog (and `vuvozaz-cli ussd send` / `ussd recv`) does: send
// a USSD code on the session's USSD port, and read the answer that came back
// on it. The port is chosen first with SelectUssdPort.

// The dialog's port choices: "1" to the count for a gateway of 4, 8, 16 or 32
// ports; none for any other count.
QStringList UssdPortChoices(int portCount);

// Makes the port at `selectedIndex` of the choices (-1: none, port 0) the
// session's USSD port. True when that is another port than before: an answer
// on screen belongs to the old one then and is to be cleared.
bool SelectUssdPort(Session& session, int selectedIndex);

// The longest USSD text one request carries.
inline constexpr qsizetype kUssdTextMaxLength = 255;

enum class UssdSendOutcome {
    Stopped,  // a check, the post or the reply check failed; the operator was told
    Sent,     // the gateway sent the code
    NotSent,  // the gateway answered that it did not
};

// Checks the port and the text, posts txussd and reads the gateway's result.
// With the session's exchange queue the post waits there and `done` gets
// the outcome later, on `context`'s thread; without one it runs at once.
using UssdSendDone = std::function<void(UssdSendOutcome)>;
void SendUssd(Session& session, QObject* context, const QString& text, UssdSendDone done);
// The same on the spot, for a session without an exchange queue.
UssdSendOutcome SendUssd(Session& session, const QString& text);

// "Send ussd succeed!" or "Send ussd failed!"; empty for Stopped, which was
// told already.
QString UssdSendAnswer(UssdSendOutcome outcome);

enum class UssdReplyOutcome {
    Stopped,   // the port check, the post or the reply check failed; the operator was told
    NoAnswer,  // the reply held no answer of two characters or more
    Answered,
};

// Checks the port, posts the short rxussd and reads the answer from its reply
// into `answer`, line breaks as CR LF. Any other outcome leaves `answer` as it was.
UssdReplyOutcome ReceiveUssdReply(Session& session, QString& answer);
// The same through the session's exchange queue, as SendUssd; `done` gets
// the answer with Answered, an empty text otherwise.
using UssdReplyDone = std::function<void(UssdReplyOutcome, const QString& answer)>;
void ReceiveUssdReply(Session& session, QObject* context, UssdReplyDone done);
