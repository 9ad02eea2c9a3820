/*
 * Makes Qt's asynchronous networking look like plain calls: each starts its request, then runs a
 * local event loop until the reply, an error or the time bound ends it. Get, Post and PostBytes
 * all pass through Send, which also records the API's replies. RawExchange uses a bare socket
 * instead and records nothing.
 */
#include "lab/test_support/http_client.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace lab::testing {

namespace {

// Far above what a reply on the loopback takes; only a fault reaches it.
inline constexpr int WaitMilliseconds = 20000;

}  // namespace

// The null body is what makes Send use GET; an empty but non-null one is still a POST.
HttpReply HttpClient::Get(const QString& path) { return Send(path, nullptr); }

HttpReply HttpClient::Post(const QString& path, const QJsonObject& body) {
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return Send(path, &bytes);
}

// The body goes out unchanged, so it may be malformed JSON, though Send still labels it as JSON.
HttpReply HttpClient::PostBytes(const QString& path, const QByteArray& body) {
    return Send(path, &body);
}

HttpReply HttpClient::Send(const QString& path, const QByteArray* body) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(body ? network_.post(request, *body)
                                              : network_.get(request));
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bound.start(WaitMilliseconds);
    // Once the reply has finished, its signal will not come again, and the loop would wait out the
    // whole bound.
    if (!reply->isFinished()) loop.exec();
    HttpReply result;
    if (reply->isFinished()) {
        // Without an HTTP answer, as when the connection is refused, the attribute is unset and
        // the status stays 0.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        // A body that is not a JSON object leaves json empty; body still has the bytes.
        result.json = QJsonDocument::fromJson(result.body).object();
    } else {
        reply->abort();
    }
    // Calls that got no reply are recorded too, with status 0, so whoever checks the list must
    // skip them.
    if (path.startsWith(QStringLiteral("/api/"))) replies_.append(result);
    return result;
}

// The server runs on this thread: the socket is driven by the event loop,
// never by a blocking wait.
std::optional<QByteArray> RawExchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    // Only a disconnection sets closed. A refused connection or the time bound also ends the loop,
    // but leaves it false, and the result is then nothing.
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    bound.start(WaitMilliseconds);
    // An attempt that has already failed leaves nothing but the timer to end the loop.
    if (socket.state() != QAbstractSocket::UnconnectedState) loop.exec();
    received += socket.readAll();
    if (!closed) return std::nullopt;
    return received;
}

}  // namespace lab::testing
