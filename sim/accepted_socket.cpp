/*
 * Scans descriptors 3 to 4095 for an IPv4 socket bound to `localPort` whose peer uses
 * `remotePort`, and returns the first match or -1.
 */
#include "accepted_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

int FindAcceptedSocket(int localPort, int remotePort) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) {
            continue;
        }
        // getsockname rewrote length to the size it filled, so it is reset before the peer lookup.
        length = sizeof remote;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length) == 0 &&
            ntohs(remote.sin_port) == remotePort) {
            return fd;
        }
    }
    return -1;
}
