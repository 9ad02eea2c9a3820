// The few calls on a TCP socket that differ between Linux and Windows, for
// the lab's HTTP server: a socket is its descriptor (a SOCKET on Windows).
#pragma once

#include <QtGlobal>

namespace examforge {

enum class SocketEvent { Readable, Writable };

// 1 once the socket is ready for the event (or has failed, which the next
// read or write tells), 0 when the milliseconds pass first, -1 on an error
// of the wait itself.
int WaitForSocket(qintptr socket, SocketEvent event, int milliseconds);

// A listening socket: its port is this server's alone (no second server on
// it, yet a port whose old connections linger may be taken again), and an
// IPv6 one takes IPv4 connections too.
void SetListeningOptions(qintptr socket);

// A connection: each write goes out at once, not held back for the next
// (a reply's headers and its body are written apart).
void SetConnectionOptions(qintptr socket);

// Sending only: the end of the stream goes to the peer and reading goes on;
// both: a listening socket's waiting accept ends too.
enum class SocketShutdown { Sending, Both };
void ShutDownSocket(qintptr socket, SocketShutdown how);

}  // namespace examforge
