/*
 * Answers which ports can be chosen from the stored state codes, and turns a code into its display
 * text.
 */
#include "port_state.h"

bool PortStatus::Usable(int port) const {
    // Ports are numbered from 1, so port 1 reads portState[0]; anything outside 1..32 is never
    // usable.
    if (port < 1 || port > kMaxPorts) return false;
    const std::uint16_t state = portState[size_t(port - 1)];
    return state != kUnusablePortState && state != kNeedPinPortState && state != kNeedPukPortState;
}

bool PortStatus::Offered(int port) const { return port <= portCount && Usable(port); }

bool PortStatus::AnyUsable() const {
    // All 32 entries are checked, not just those within portCount, and entries no reply has set
    // stay at 11 and so count as unusable.
    for (int port = 1; port <= kMaxPorts; ++port) {
        if (Usable(port)) return true;
    }
    return false;
}

QString PortStateText(int code) {
    switch (code) {
        case 0: return QStringLiteral("idle");
        case 1: return QStringLiteral("pickup");
        case 2: return QStringLiteral("ringing");
        case 3: return QStringLiteral("talking");
        case 4:
        case 5:
        case 6: return QStringLiteral("dialing");
        case 7: return QStringLiteral("pending");
        case 9: return QStringLiteral("waiting answer");
        case 10: return QStringLiteral("internal state");
        case 11: return QStringLiteral("unusable");
        case 14: return QStringLiteral("Need PIN");
        case 15: return QStringLiteral("Need PUK");
        default: return QStringLiteral("---");
    }
}
