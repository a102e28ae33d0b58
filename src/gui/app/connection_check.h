#pragma once

class Session;

// True while the console is connected; otherwise tells the operator to
// connect through "system" first and returns false.
bool RequireConnected(Session& session);
