#pragma once

#include <QString>

class QWidget;
class Session;

// Runs the compose dialog to send `message` on, without the line break that
// ends it; the numbers stay empty.
void ComposeForward(Session& session, QWidget* parent, const QString& message);
// Runs the compose dialog to answer `phoneNum`; the message stays empty.
void ComposeReply(Session& session, QWidget* parent, const QString& phoneNum);
