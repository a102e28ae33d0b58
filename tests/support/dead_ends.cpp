/*
 * Creates loopback sockets that a client cannot get an answer from. RefusingPort binds a socket
 * but never listens, so connecting to it is refused. StalledListener listens with a backlog of 0
 * and fills its queue with four non-blocking connects. Both classes pick their port by binding to
 * port 0 and reading back the port the kernel chose. The destructors close every descriptor they
 * opened.
 */
#include "dead_ends.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port at bind time.
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binds a new TCP socket to a free loopback port and reports the port.
int BindFreePort(int& port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    // getsockname reports the port the kernel assigned to the port-0 bind.
    port = ntohs(address.sin_port);
    return sock;
}

QString LoopbackAddress(int port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

}  // namespace

RefusingPort::RefusingPort() { socket_ = BindFreePort(port_); }
RefusingPort::~RefusingPort() { ::close(socket_); }
QString RefusingPort::Address() const { return LoopbackAddress(port_); }

StalledListener::StalledListener() {
    listener_ = BindFreePort(port_);
    ::listen(listener_, 0);
    // Fill the accept queue so that later handshakes are not completed.
    const sockaddr_in address = Loopback(port_);
    // Non-blocking, so the constructor does not wait on handshakes that the full queue leaves
    // unfinished.
    for (int& filler : fillers_) {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
}

StalledListener::~StalledListener() {
    // The fillers are closed before the listener they are queued on.
    for (int filler : fillers_) ::close(filler);
    ::close(listener_);
}

QString StalledListener::Address() const { return LoopbackAddress(port_); }
