// One connection of the lab's HTTP server as cpp-httplib reads its requests
// from it and writes its replies. What a request may take is bounded here,
// in bytes and in time from its first byte, and so is the wait for the next
// one; a server stopping shuts every connection down, which ends its waits,
// so that no connection holds up the stop. At its end the socket closes, a
// refused request's rest read and dropped first.
#pragma once

#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "lab/connection_limits.h"
#include "qtcommon/platform/sockets.h"

namespace lab {

// The connections of a server that are open.
class OpenConnections {
  public:
    explicit OpenConnections(const ConnectionLimits& limits) : limits_(limits) {}

    // False once stopped, or when the peer holds as many as it may.
    bool Add(socket_t socket, const std::string& peer);
    void Remove(socket_t socket);
    // Shuts down every connection open, and refuses those that come later.
    void Stop();
    bool stopped() const { return stopped_; }

  private:
    const ConnectionLimits& limits_;
    std::mutex mutex_;
    std::atomic<bool> stopped_{false};
    std::unordered_map<socket_t, std::string> sockets_;  // and their peers
    std::unordered_map<std::string, std::size_t> perPeer_;
};

class HttpConnection final : public httplib::Stream {
  public:
    HttpConnection(socket_t socket, OpenConnections& open, const ConnectionLimits& limits);
    ~HttpConnection() override;
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // The connection of the request this thread handles, if any.
    static HttpConnection* Current();

    // Waits for a request's first byte; false when none comes in time, the
    // server stops, or the connection was not admitted (its peer holds as
    // many as it may). Its time and bytes count from here.
    bool AwaitRequest();
    // The reply being written refuses the request before its handler saw
    // it: what is left of the request may be unread, so the connection ends
    // after the reply.
    void Refuse() { refused_ = true; }
    // The request ran past its bytes.
    bool tooLarge() const { return tooLarge_; }
    // Whether the next request may come on this connection.
    bool open() const { return !refused_ && !expired_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    using Clock = std::chrono::steady_clock;

    // Until the socket is ready for the event; false at the deadline, on a
    // failure, or when the server stops.
    bool Await(examforge::SocketEvent event, Clock::time_point deadline) const;
    // Reads what has arrived into the buffer; false when nothing comes.
    bool Fill();

    socket_t socket_;
    OpenConnections& open_;
    const ConnectionLimits& limits_;
    Clock::time_point deadline_;
    std::size_t taken_ = 0;  // bytes of this request read
    bool expired_ = false;   // the request did not arrive in time: no reply
    bool tooLarge_ = false;
    bool refused_ = false;
    bool admitted_ = false;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace lab
