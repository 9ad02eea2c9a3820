// The candidates' side of the server: each request of the HTTP API read and
// checked, put to the session, and its outcome said as JSON. Nothing a reply
// holds tells a key before the attempt ends.
#pragma once

#include <QJsonObject>
#include <QString>

#include "lab/http_response.h"
#include "lab/lab_session.h"

namespace lab {

class HttpApi {
  public:
    explicit HttpApi(LabSession& session) : session_(session) {}

    // Each from a request's body (and the address it came from), whatever
    // carried it.
    HttpResponse Session() const;
    HttpResponse Join(const QByteArray& body, const QString& address);
    HttpResponse State(const QByteArray& body);
    HttpResponse Answer(const QByteArray& body);

  private:
    LabSession& session_;
};

// The address a request came from, as the socket tells it, an IPv4 one as
// its dotted four numbers even when it reached a dual-stack socket.
QString PeerAddress(const QString& socketAddress);

// The headers of every reply: nothing of a test is kept by the browser or
// shown in another's page.
QList<std::pair<QByteArray, QByteArray>> PrivacyHeaders();

// A JSON object as a reply, with the status.
HttpResponse JsonReply(const QJsonObject& object, HttpStatus status = HttpStatus::Ok);

// The reply to a request whose writes were not kept, or that the server
// stopped before handling: nothing was counted, it may be sent again.
HttpResponse NotKeptReply();

}  // namespace lab
