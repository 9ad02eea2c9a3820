// The listening socket under the HTTP server, which bounds each connection:
// a request that runs past a size is answered 413 and the connection closed,
// one that takes too long to arrive, or a connection idle too long, is
// closed. Qt's HTTP server would otherwise read a request of any size, as
// slowly as it is sent.
#pragma once

#include <QTcpServer>

namespace lab {

struct ConnectionLimits {
    qint64 requestBytes = 24 * 1024;  // headers and a 16 KiB body
    int requestMilliseconds = 10000;  // from its first byte to the reply
    int idleMilliseconds = 60000;     // between requests
};

class BoundedTcpServer final : public QTcpServer {
    Q_OBJECT

  public:
    explicit BoundedTcpServer(ConnectionLimits limits, QObject* parent = nullptr)
        : QTcpServer(parent), limits_(limits) {}

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    ConnectionLimits limits_;
};

}  // namespace lab
