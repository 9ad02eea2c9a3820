// The lab's HTTP server on cpp-httplib. Its threads read each request and
// write each reply; what a request asks is done on the thread that owns this
// object (the session's Qt thread), whose handler answers at once or later,
// as the batch's commit does. The server listens from Listen to Stop; Stop
// answers every request still waiting, so that no thread of the server is
// left waiting on the Qt thread, then ends them all.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "lab/connection_limits.h"
#include "lab/http_response.h"

namespace lab {

class HttpTransport final : public QObject {
    Q_OBJECT

  public:
    struct Request {
        QByteArray body;
        QString peer;  // the address as the socket tells it
    };
    // Sends the reply; once, from the owner's thread.
    using Reply = std::function<void(HttpResponse&&)>;
    using Handler = std::function<void(const Request&, Reply)>;

    // headers: those of every reply. tooLarge: the reply to a request past
    // its bytes; stopped: to one the server stopped before handling it.
    HttpTransport(const ConnectionLimits& limits,
                  const QList<std::pair<QByteArray, QByteArray>>& headers, HttpResponse tooLarge,
                  HttpResponse stopped, QObject* parent = nullptr);
    ~HttpTransport() override;

    // The routes, before Listen: a path and its handler, on the owner's thread.
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);

    // Port 0: any free one. False when the port cannot be had.
    bool Listen(const QHostAddress& address, quint16 port);
    void Stop();
    // The port listened on; 0 when not listening.
    quint16 port() const { return port_; }

  private:
    class Server;
    class Waiting;

    // On a server's thread: hands the request to the owner and waits for
    // its reply.
    HttpResponse Ask(const Handler& handler, Request request);
    bool Bind(const std::string& host, quint16 port);

    ConnectionLimits limits_;
    HttpResponse tooLarge_;
    HttpResponse stopped_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Waiting> waiting_;
    std::thread listening_;
    quint16 port_ = 0;
};

}  // namespace lab
