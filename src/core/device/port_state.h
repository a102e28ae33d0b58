#pragma once

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kMaxPorts = 32;
inline constexpr std::uint16_t kUnusablePortState = 11;
inline constexpr std::uint16_t kNeedPinPortState = 14;
inline constexpr std::uint16_t kNeedPukPortState = 15;

// What the last good port-status reply said. Every port counts as unusable
// until a reply says otherwise.
struct PortStatus {
    bool connected = false;
    std::uint8_t portCount = 0;
    std::array<std::uint16_t, kMaxPorts> portState = [] {
        std::array<std::uint16_t, kMaxPorts> states{};
        states.fill(kUnusablePortState);
        return states;
    }();

    // Unusable (11), Need PIN (14) and Need PUK (15) ports cannot be chosen.
    bool Usable(int port) const;
    // Whether the port-choosing dialogs offer the port: usable and within
    // the gateway's port count.
    bool Offered(int port) const;
    // Whether any of the 32 ports can be chosen.
    bool AnyUsable() const;
};

// The display text of a port state code ("---" for codes without one).
QString PortStateText(int code);
