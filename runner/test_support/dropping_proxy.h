// A proxy on the loopback before a server, for the served tests: each
// connection forwarded both ways, except that a reply it is told to lose is
// taken from the server and the candidate's connection closed instead, as a
// network that fails after the request went through.
#pragma once

#include <QTcpServer>

namespace examdesk::testing {

class DroppingProxy : public QObject {
  public:
    explicit DroppingProxy(quint16 serverPort);

    quint16 port() const { return listener_.serverPort(); }
    // The next `count` replies to requests whose bytes hold `marker` are lost.
    void LoseRepliesTo(const QByteArray& marker, int count) {
        marker_ = marker;
        losses_ = count;
    }
    // How many requests holding the marker went through.
    int seen() const { return seen_; }

  private:
    void Forward(QTcpSocket* candidate);

    quint16 serverPort_;
    QTcpServer listener_;
    QByteArray marker_;
    int losses_ = 0;
    int seen_ = 0;
};

}  // namespace examdesk::testing
