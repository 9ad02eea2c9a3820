// The candidates' side of the server: each request of the HTTP API read and
// checked, put to the session, and its outcome said as JSON. Nothing a reply
// holds tells a key before the attempt ends.
#pragma once

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include "lab/lab_session.h"

namespace lab {

class HttpApi {
  public:
    explicit HttpApi(LabSession& session) : session_(session) {}

    QHttpServerResponse Session() const;
    QHttpServerResponse Join(const QHttpServerRequest& request);
    QHttpServerResponse State(const QHttpServerRequest& request);
    QHttpServerResponse Answer(const QHttpServerRequest& request);

    // The same from a request's body and the address it came from, without
    // a socket.
    QHttpServerResponse Join(const QByteArray& body, const QString& address);
    QHttpServerResponse State(const QByteArray& body);
    QHttpServerResponse Answer(const QByteArray& body);

  private:
    LabSession& session_;
};

// The address a request came from, an IPv4 one as its dotted four numbers
// even when it reached a dual-stack socket.
QString PeerAddress(const QHttpServerRequest& request);

// Nothing of a test is kept by the browser or shown in another's page.
void SetPrivacyHeaders(QHttpServerResponse& response);

// A JSON object as a reply, with the status.
QHttpServerResponse JsonReply(const QJsonObject& object, QHttpServerResponse::StatusCode status =
                                                             QHttpServerResponse::StatusCode::Ok);

}  // namespace lab
