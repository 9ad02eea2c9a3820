#include "lab/http_connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lab {

namespace {

using examforge::SocketEvent;

// How often a wait looks whether the server stops, where shutting its
// socket down did not end the wait.
inline constexpr int SliceMilliseconds = 1000;
// A refused request's rest is read and dropped for a while before the
// socket closes: closed with bytes unread, the socket would be reset, and
// the peer might lose the reply.
inline constexpr int DrainMilliseconds = 2000;
inline constexpr std::size_t DrainBytes = 4 * 1024 * 1024;

thread_local HttpConnection* current = nullptr;

// An address and port of a socket as numbers, from getpeername or getsockname.
template <typename Name>
void Numeric(socket_t socket, Name name, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    ip.clear();
    port = 0;
    if (name(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(),
                    service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return;
    }
    ip = host.data();
    port = std::atoi(service.data());
}

}  // namespace

namespace {

// This machine's own addresses, as getnameinfo spells them.
bool FromThisMachine(const std::string& peer) {
    return peer.rfind("127.", 0) == 0 || peer == "::1" || peer.rfind("::ffff:127.", 0) == 0;
}

}  // namespace

bool OpenConnections::Add(socket_t socket, const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    std::size_t& held = perPeer_[peer];
    const std::size_t most =
        FromThisMachine(peer) ? limits_.connectionsFromThisMachine : limits_.connectionsPerAddress;
    if (held >= most) return false;
    ++held;
    sockets_.emplace(socket, peer);
    return true;
}

void OpenConnections::Remove(socket_t socket) {
    std::lock_guard lock(mutex_);
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) return;
    const auto peer = perPeer_.find(found->second);
    if (--peer->second == 0) perPeer_.erase(peer);
    sockets_.erase(found);
}

void OpenConnections::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    for (const auto& [socket, peer] : sockets_) {
        examforge::ShutDownSocket(static_cast<qintptr>(socket), examforge::SocketShutdown::Both);
    }
}

HttpConnection::HttpConnection(socket_t socket, OpenConnections& open,
                               const ConnectionLimits& limits)
    : socket_(socket), open_(open), limits_(limits) {
    examforge::SetConnectionOptions(static_cast<qintptr>(socket_));
    std::string peer;
    int port = 0;
    get_remote_ip_and_port(peer, port);
    admitted_ = open_.Add(socket_, peer);
    current = this;
}

HttpConnection::~HttpConnection() {
    current = nullptr;
    if (refused_) {
        examforge::ShutDownSocket(static_cast<qintptr>(socket_),
                                  examforge::SocketShutdown::Sending);
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(DrainMilliseconds);
        for (std::size_t dropped = 0;
             dropped < DrainBytes && Await(SocketEvent::Readable, until);) {
            const ssize_t got =
                httplib::detail::read_socket(socket_, buffer_.data(), buffer_.size(), 0);
            if (got <= 0) break;
            dropped += static_cast<std::size_t>(got);
        }
    }
    // Out of the set before it closes, so that a stop never shuts down a
    // socket that its number has come to name since.
    open_.Remove(socket_);
    httplib::detail::close_socket(socket_);
}

HttpConnection* HttpConnection::Current() { return current; }

bool HttpConnection::Await(SocketEvent event, Clock::time_point deadline) const {
    for (;;) {
        if (open_.stopped()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const int ready = examforge::WaitForSocket(
            static_cast<qintptr>(socket_), event,
            static_cast<int>(std::min<long long>(left, SliceMilliseconds)));
        if (ready != 0) return ready > 0;
    }
}

bool HttpConnection::AwaitRequest() {
    if (!admitted_) return false;
    if (begin_ == end_ &&
        !Await(SocketEvent::Readable,
               Clock::now() + std::chrono::milliseconds(limits_.idleMilliseconds))) {
        return false;
    }
    deadline_ = Clock::now() + std::chrono::milliseconds(limits_.requestMilliseconds);
    taken_ = 0;
    return true;
}

bool HttpConnection::Fill() {
    if (!Await(SocketEvent::Readable, deadline_)) {
        expired_ = true;
        return false;
    }
    const ssize_t got = httplib::detail::read_socket(socket_, buffer_.data(), buffer_.size(), 0);
    if (got <= 0) return false;
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

bool HttpConnection::is_readable() const {
    return begin_ < end_ ||
           examforge::WaitForSocket(static_cast<qintptr>(socket_), SocketEvent::Readable, 0) > 0;
}

bool HttpConnection::is_writable() const {
    return examforge::WaitForSocket(static_cast<qintptr>(socket_), SocketEvent::Writable, 0) > 0;
}

ssize_t HttpConnection::read(char* ptr, std::size_t size) {
    if (expired_) return -1;
    if (taken_ >= limits_.requestBytes) {
        tooLarge_ = true;
        return -1;
    }
    if (begin_ == end_ && !Fill()) return -1;
    const std::size_t count = std::min({size, end_ - begin_, limits_.requestBytes - taken_});
    std::memcpy(ptr, buffer_.data() + begin_, count);
    begin_ += count;
    taken_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t HttpConnection::write(const char* ptr, std::size_t size) {
    // A request that did not arrive in time gets no reply, only the close.
    if (expired_) return -1;
    // Bounded by the socket's send timeout (the server's write timeout); a
    // stop's shutdown ends it.
    return httplib::detail::send_socket(socket_, ptr, size, 0);
}

void HttpConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
    Numeric(
        socket_, [](auto... call) { return getpeername(call...); }, ip, port);
}

void HttpConnection::get_local_ip_and_port(std::string& ip, int& port) const {
    Numeric(
        socket_, [](auto... call) { return getsockname(call...); }, ip, port);
}

}  // namespace lab
