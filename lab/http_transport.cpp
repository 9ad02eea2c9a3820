#include "lab/http_transport.h"

#include <httplib.h>

#include <QMetaObject>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "lab/http_connection.h"

namespace lab {

namespace {

void WriteTo(const HttpResponse& reply, httplib::Response& response) {
    response.status = static_cast<int>(reply.status);
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name.toStdString(), value.toStdString());
    }
    response.set_content(reply.body.constData(), static_cast<std::size_t>(reply.body.size()),
                         reply.contentType.constData());
}

// Every reply whole and as it is, on Linux and Windows alike (Debian's
// library would compress it, and either would give a range of it).
void AsItIs(httplib::Request& request) {
    request.ranges.clear();
    request.headers.erase("Range");
    request.headers.erase("Accept-Encoding");
}

}  // namespace

// cpp-httplib's server, each connection read through an HttpConnection.
class HttpTransport::Server final : public httplib::Server {
  public:
    static constexpr int Backlog = 511;

    explicit Server(const ConnectionLimits& limits) : limits_(limits), open_(limits_) {
        set_socket_options(
            [](socket_t socket) { examforge::SetListeningOptions(static_cast<qintptr>(socket)); });
        set_payload_max_length(limits.bodyBytes);
        set_keep_alive_max_count(limits.requestsPerConnection);
        // Said in the replies' Keep-Alive header; the connection keeps it.
        set_keep_alive_timeout((limits.idleMilliseconds + 999) / 1000);
        // Under the connection's own bounds, for the calls that wait alone.
        set_read_timeout(std::chrono::milliseconds(limits.requestMilliseconds));
        set_write_timeout(std::chrono::milliseconds(limits.replyMilliseconds));
        new_task_queue = [threads = limits.threads] { return new httplib::ThreadPool(threads); };
    }

    // Connections that arrive at once wait for their accept in a queue of
    // this length, not the library's 5 (Debian's library has it built in;
    // listening again changes it on Linux, and Windows' build of the header
    // has it from CPPHTTPLIB_LISTEN_BACKLOG).
    void WidenBacklog() { ::listen(svr_sock_, Backlog); }

    // As stop(), also before the listening thread has begun, and with every
    // connection shut down.
    void Halt() {
        open_.Stop();
        const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket == INVALID_SOCKET) return;
        examforge::ShutDownSocket(static_cast<qintptr>(socket), examforge::SocketShutdown::Both);
        httplib::detail::close_socket(socket);
    }

  private:
    bool process_and_close_socket(socket_t socket) override {
        HttpConnection connection(socket, open_, limits_);
        for (std::size_t count = 1; count <= limits_.requestsPerConnection; ++count) {
            if (!connection.AwaitRequest()) break;
            bool closed = false;
            const bool written =
                process_request(connection, count == limits_.requestsPerConnection, closed, AsItIs);
            if (!written || closed || !connection.open()) break;
        }
        return true;
    }

    const ConnectionLimits& limits_;
    OpenConnections open_;
};

// The requests handed to the owner and not yet answered, each with the
// promise its thread waits on.
class HttpTransport::Waiting {
  public:
    struct Ticket {
        std::uint64_t id;
        std::future<HttpResponse> reply;
    };

    // None once closed.
    std::optional<Ticket> Open() {
        std::lock_guard lock(mutex_);
        if (closed_) return std::nullopt;
        const std::uint64_t id = next_++;
        std::future<HttpResponse> reply = open_[id].get_future();
        return Ticket{id, std::move(reply)};
    }

    bool Waits(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        return open_.count(id) != 0;
    }

    void Answer(std::uint64_t id, HttpResponse&& reply) {
        std::lock_guard lock(mutex_);
        const auto found = open_.find(id);
        if (found == open_.end()) return;  // answered when the server stopped
        found->second.set_value(std::move(reply));
        open_.erase(found);
    }

    // Answers every request waiting, and each later one at once.
    void Close(const HttpResponse& reply) {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (auto& [id, promise] : open_) promise.set_value(reply);
        open_.clear();
    }

  private:
    std::mutex mutex_;
    bool closed_ = false;
    std::uint64_t next_ = 0;
    std::unordered_map<std::uint64_t, std::promise<HttpResponse>> open_;
};

HttpTransport::HttpTransport(const ConnectionLimits& limits,
                             const QList<std::pair<QByteArray, QByteArray>>& headers,
                             HttpResponse tooLarge, HttpResponse stopped, QObject* parent)
    : QObject(parent),
      limits_(limits),
      tooLarge_(std::move(tooLarge)),
      stopped_(std::move(stopped)),
      server_(std::make_unique<Server>(limits_)),
      waiting_(std::make_shared<Waiting>()) {
    httplib::Headers every;
    for (const auto& [name, value] : headers) {
        every.emplace(name.toStdString(), value.toStdString());
    }
    server_->set_default_headers(every);
    // cpp-httplib's own refusals (a request malformed, too large, of no
    // route) come with no body; ours always have one.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            HttpConnection* connection = HttpConnection::Current();
            if (connection) connection->Refuse();
            if (response.status == static_cast<int>(HttpStatus::PayloadTooLarge) ||
                (connection && connection->tooLarge())) {
                WriteTo(tooLarge_, response);
            }
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }));
}

HttpTransport::~HttpTransport() { Stop(); }

void HttpTransport::Get(const std::string& path, Handler handler) {
    server_->Get(path, [this, handler = std::move(handler)](const httplib::Request& request,
                                                            httplib::Response& response) {
        WriteTo(Ask(handler, {{}, QString::fromStdString(request.remote_addr)}), response);
    });
}

void HttpTransport::Post(const std::string& path, Handler handler) {
    server_->Post(path, [this, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response) {
        WriteTo(Ask(handler,
                    {QByteArray(request.body.data(), static_cast<qsizetype>(request.body.size())),
                     QString::fromStdString(request.remote_addr)}),
                response);
    });
}

HttpResponse HttpTransport::Ask(const Handler& handler, Request request) {
    const std::shared_ptr<Waiting> waiting = waiting_;
    std::optional<Waiting::Ticket> ticket = waiting->Open();
    if (!ticket) return stopped_;
    QMetaObject::invokeMethod(
        this,
        [handler, request = std::move(request), waiting, id = ticket->id] {
            // Answered already when the server stopped: not handled at all.
            if (!waiting->Waits(id)) return;
            handler(request,
                    [waiting, id](HttpResponse&& reply) { waiting->Answer(id, std::move(reply)); });
        },
        Qt::QueuedConnection);
    return ticket->reply.get();
}

bool HttpTransport::Bind(const std::string& host, quint16 port) {
    const int bound = port != 0 ? (server_->bind_to_port(host, port) ? port : 0)
                                : server_->bind_to_any_port(host);
    if (bound <= 0) return false;
    server_->WidenBacklog();
    port_ = static_cast<quint16>(bound);
    return true;
}

bool HttpTransport::Listen(const QHostAddress& address, quint16 port) {
    Stop();
    bool bound = false;
    if (address == QHostAddress::Any) {
        // Every address: IPv6 and IPv4 on one socket, or IPv4 alone where the
        // machine has no IPv6.
        bound = Bind("::", port) || Bind("0.0.0.0", port);
    } else {
        bound = Bind(address.toString().toStdString(), port);
    }
    if (!bound) return false;
    waiting_ = std::make_shared<Waiting>();
    listening_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    return true;
}

void HttpTransport::Stop() {
    if (!listening_.joinable()) return;
    waiting_->Close(stopped_);
    server_->Halt();
    listening_.join();
    port_ = 0;
}

}  // namespace lab
