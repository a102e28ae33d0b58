#pragma once

#include <QString>

#include "api/http_transport.h"

// Which gateway to talk to, and as whom. The password is held in memory
// only; the address and user name are also remembered between runs
// (remembered_settings.h).
struct ConnectionSettings {
    // An address on the gateway's usual local network; it must be set before
    // connecting anywhere else.
    static constexpr char16_t kDefaultServerIp[] = u"192.168.1.100";
    static constexpr char16_t kDefaultUserName[] = u"XwqOgssSngvq";

    QString serverIp = QString::fromUtf16(kDefaultServerIp);
    QString userName = QString::fromUtf16(kDefaultUserName);
    QString password;

    Credentials credentials() const { return {userName, password}; }
};
