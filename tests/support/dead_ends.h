#pragma once

#include <QString>

// Loopback addresses where no gateway answers, for the transport's failure paths.

// A port with a socket bound but not listening: connecting is refused at once.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    QString Address() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// A listener that never accepts, its queue already full: a connection attempt
// hangs until the client gives up.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    QString Address() const;

private:
    int listener_ = -1;
    int fillers_[4] = {-1, -1, -1, -1};
    int port_ = 0;
};
