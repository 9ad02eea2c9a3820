/*
 * Wraps waiting, option setting and shutdown for TCP sockets behind one interface, with separate
 * Windows and POSIX versions. Sockets travel as qintptr and are cast back to the native type at
 * each call. None of these functions closes a socket; that stays with its owner.
 */
#include "qtcommon/platform/sockets.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#endif

namespace examforge {

namespace {

#ifdef _WIN32
using Native = SOCKET;
#else
using Native = int;
#endif

void SetOption(qintptr socket, int level, int option, int value) {
    // Failing, the socket keeps its default: an IPv4 one has no IPv6 option.
    setsockopt(static_cast<Native>(socket), level, option, reinterpret_cast<const char*>(&value),
               sizeof(value));
}

}  // namespace

void SetConnectionOptions(qintptr socket) { SetOption(socket, IPPROTO_TCP, TCP_NODELAY, 1); }

#ifdef _WIN32

int WaitForSocket(qintptr socket, SocketEvent event, int milliseconds) {
    WSAPOLLFD watched{};
    watched.fd = static_cast<Native>(socket);
    watched.events = event == SocketEvent::Readable ? POLLRDNORM : POLLWRNORM;
    const int ready = WSAPoll(&watched, 1, milliseconds);
    // An error or hang-up on the socket also counts as ready, so 1 does not promise that data can
    // be moved.
    return ready > 0 ? 1 : ready == 0 ? 0 : -1;
}

// Call this before bind, when these options take effect. Windows makes IPv6 sockets IPv6 only by
// default, hence the explicit 0.
void SetListeningOptions(qintptr socket) {
    SetOption(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, 1);
    SetOption(socket, IPPROTO_IPV6, IPV6_V6ONLY, 0);
}

void ShutDownSocket(qintptr socket, SocketShutdown how) {
    shutdown(static_cast<Native>(socket), how == SocketShutdown::Sending ? SD_SEND : SD_BOTH);
}

#else

int WaitForSocket(qintptr socket, SocketEvent event, int milliseconds) {
    pollfd watched{};
    watched.fd = static_cast<Native>(socket);
    watched.events = event == SocketEvent::Readable ? POLLIN : POLLOUT;
    int ready = 0;
    do {
        // A caught signal interrupts poll even when its handler was set with SA_RESTART; without
        // the retry that would be returned as -1.
        ready = poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 ? 1 : ready == 0 ? 0 : -1;
}

void SetListeningOptions(qintptr socket) {
    // SO_REUSEADDR on Linux lets a restarted server take its port while the
    // old connections are in TIME_WAIT, never while another listens there.
    SetOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
    SetOption(socket, IPPROTO_IPV6, IPV6_V6ONLY, 0);
}

void ShutDownSocket(qintptr socket, SocketShutdown how) {
    shutdown(static_cast<Native>(socket), how == SocketShutdown::Sending ? SHUT_WR : SHUT_RDWR);
}

#endif

}  // namespace examforge
