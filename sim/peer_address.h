#pragma once

#include <string>

// True when `address`, a numeric address as cpp-httplib reports a peer, is
// a loopback one: 127.0.0.0/8, ::1, or 127.x.y.z mapped into IPv6 as a
// dual-stack listener reports an IPv4 peer.
bool IsLoopbackPeer(const std::string& address);
