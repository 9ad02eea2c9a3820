#include "lab/bounded_tcp_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include "lab/lab_texts.h"

namespace lab {

namespace {

QByteArray TooLargeReply() {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("error"), BodyFaultText(BodyFault::TooLarge)}})
            .toJson(QJsonDocument::Compact);
    return QByteArrayLiteral(
               "HTTP/1.1 413 Payload Too Large\r\n"
               "Content-Type: application/json; charset=utf-8\r\n"
               "Connection: close\r\nContent-Length: ") +
           QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
}

// Watches one connection. Its readyRead is connected before the HTTP
// server's, so it sees each piece of a request first; the server reads each
// piece whole, and a reply written ends the request.
class ConnectionGuard final : public QObject {
  public:
    ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits)
        : QObject(socket), socket_(socket), limits_(limits) {
        request_.setSingleShot(true);
        idle_.setSingleShot(true);
        connect(&request_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        connect(&idle_, &QTimer::timeout, socket_, &QTcpSocket::disconnectFromHost);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { Arrived(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] { Replied(); });
        idle_.start(limits_.idleMilliseconds);
    }

  private:
    void Arrived() {
        if (closing_) {
            socket_->readAll();
            return;
        }
        if (pending_ == 0) request_.start(limits_.requestMilliseconds);
        idle_.stop();
        pending_ += socket_->bytesAvailable();
        if (pending_ <= limits_.requestBytes) return;
        // Read here, so that the HTTP server is left nothing of it.
        closing_ = true;
        socket_->readAll();
        socket_->write(TooLargeReply());
        socket_->disconnectFromHost();
    }

    void Replied() {
        if (closing_ || socket_->bytesToWrite() > 0) return;
        pending_ = 0;
        request_.stop();
        idle_.start(limits_.idleMilliseconds);
    }

    QTcpSocket* socket_;
    ConnectionLimits limits_;
    QTimer request_;
    QTimer idle_;
    qint64 pending_ = 0;
    bool closing_ = false;
};

}  // namespace

void BoundedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new ConnectionGuard(socket, limits_);
    addPendingConnection(socket);
}

}  // namespace lab
