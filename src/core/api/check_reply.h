#pragma once

#include <QString>

class RunLog;

// The first look at every reply: a reply without "ok" after its first
// character is refused (and kept in the run log whole); an accepted reply is
// cut down to start at its "content" value. Returns 0 or -1.
int CheckReply(QString& reply, RunLog& runLog);
