#pragma once

// The accepted TCP socket that joins local port `localPort` to the peer's
// `remotePort`, or -1. cpp-httplib does not hand its connection to a handler,
// and closing a connection without an answer needs the socket itself.
int FindAcceptedSocket(int localPort, int remotePort);
