#pragma once

class Session;

// The port states a command works from, as the window has them once it is
// connected: one getportinfo into the session. False, after "Failed to
// connect the device!" on standard error, when the gateway gave none.
bool FetchPortStates(Session& session);
