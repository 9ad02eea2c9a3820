// A client of the server over real HTTP on the loopback: each call waits for
// its reply, within a generous bound, and keeps every reply for the check of
// their shapes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <optional>

namespace lab::testing {

struct HttpReply {
    int status = 0;  // 0: no reply (refused, closed, timed out)
    QByteArray body;
    QJsonObject json;
};

class HttpClient {
  public:
    explicit HttpClient(quint16 port) : port_(port) {}

    HttpReply Get(const QString& path);
    HttpReply Post(const QString& path, const QJsonObject& body);
    HttpReply PostBytes(const QString& path, const QByteArray& body);

    // Every reply of the API (under /api/) so far.
    const QList<HttpReply>& replies() const { return replies_; }

  private:
    HttpReply Send(const QString& path, const QByteArray* body);

    quint16 port_;
    QNetworkAccessManager network_;
    QList<HttpReply> replies_;
};

// Writes the bytes to the port as they are and gives back all that comes
// before the server closes the connection; nothing when it does not close it
// within the bound.
std::optional<QByteArray> RawExchange(quint16 port, const QByteArray& request);

}  // namespace lab::testing
