// What one connection of the lab's HTTP server may take, and how many are
// served at once.
#pragma once

#include <cstddef>

namespace lab {

struct ConnectionLimits {
    std::size_t requestBytes = 24 * 1024;  // the request line, headers and body
    std::size_t bodyBytes = 16 * 1024;     // more is answered 413 unread
    int requestMilliseconds = 10000;       // from its first byte to its last
    int replyMilliseconds = 10000;         // for each write of the reply to be taken
    int idleMilliseconds = 60000;          // between requests
    // Each connection holds a thread of the server while it is open: 300
    // candidates of a load test and their browsers' other connections.
    std::size_t threads = 400;
    // Of those, what one address may hold, so that one seat cannot take them
    // all and keep the others out; this machine's own (a TLS proxy before
    // the server, the load test) may hold any.
    std::size_t connectionsPerAddress = 32;
    std::size_t connectionsFromThisMachine = 400;
    std::size_t requestsPerConnection = 1000;
};

}  // namespace lab
