/*
 * Relays bytes between a candidate and a loopback server over a pair of sockets for each
 * connection, and can withhold a chosen reply. The marker and the counters are shared by all
 * connections, while the losing flag belongs to one pair.
 */
#include "runner/test_support/dropping_proxy.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <memory>

namespace examdesk::testing {

DroppingProxy::DroppingProxy(quint16 serverPort) : serverPort_(serverPort) {
    // Port 0 lets the system pick a free port, which port() then reports.
    listener_.listen(QHostAddress::LocalHost, 0);
    connect(&listener_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* candidate = listener_.nextPendingConnection()) Forward(candidate);
    });
}

void DroppingProxy::Forward(QTcpSocket* candidate) {
    // As a child of the candidate's socket, this one is deleted with it.
    auto* server = new QTcpSocket(candidate);
    // Whether the request on this connection is the one whose reply is lost.
    auto losing = std::make_shared<bool>(false);
    connect(candidate, &QTcpSocket::readyRead, server, [this, candidate, server, losing] {
        const QByteArray bytes = candidate->readAll();
        if (!marker_.isEmpty() && bytes.contains(marker_)) {
            ++seen_;
            if (losses_ > 0) {
                --losses_;
                *losing = true;
            }
        }
        // Forwarded even when the reply will be lost, so the server still receives the request.
        server->write(bytes);
    });
    connect(server, &QTcpSocket::readyRead, candidate, [candidate, server, losing] {
        const QByteArray bytes = server->readAll();
        if (*losing) {
            candidate->abort();
            candidate->deleteLater();
            return;
        }
        candidate->write(bytes);
    });
    connect(server, &QTcpSocket::disconnected, candidate, &QTcpSocket::disconnectFromHost);
    connect(candidate, &QTcpSocket::disconnected, candidate, &QObject::deleteLater);
    server->connectToHost(QHostAddress::LocalHost, serverPort_);
}

}  // namespace examdesk::testing
