// A seat's client of a test served by the lab's server (the HTTP API of
// lab_server.h), for the runner: Qt Core and Qt Network only. Each call waits
// for its reply with the user's input held back, so the window cannot act
// twice meanwhile. The token is kept in a file of the seat's data folder, one
// per server address, so a seat started again goes on with its attempt; and
// beside it the seat's secret, made once and sent with each join, so that a
// join whose reply was lost is the same attempt when sent again.
#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <optional>

#include "lab/served_state.h"

namespace lab {

class LabClient {
  public:
    // The server's address, http://HOST:PORT/; the folder where tokens are
    // kept.
    LabClient(QUrl address, QString tokenFolder);

    Served<ServedSession> Session();
    // The attempt of this seat, if it holds a token the server still knows.
    std::optional<ServedState> Resume();
    // Sent again with the seat's secret when the network fails: the server
    // gives the attempt it took the first time.
    Served<ServedState> Join(const ServedName& name);
    // The marks are positions 1 to 4 as shown. Sent again with the same
    // number when the network fails: the server counts it once.
    Served<ServedState> Answer(int number, const QList<int>& marks);

    // The files that hold this server's token and this seat's secret for it.
    QString tokenPath() const;
    QString seatPath() const;

  private:
    struct Reply {
        int status = 0;  // 0: no reply from the server
        QByteArray body;
    };
    Reply Send(const QString& path, const QByteArray* body);
    // The same request until a reply comes, a few times.
    Reply SendWhileLost(const QString& path, const QByteArray& body);
    QString ServerFile(const QString& suffix) const;
    // The seat's secret for this server, made and kept at its first join.
    const QString& Seat();
    void Keep(const QString& path, const QString& text);

    QUrl address_;
    QString tokenFolder_;
    QString token_;
    QString seat_;
    QNetworkAccessManager network_;
};

// Whether a command-line argument names a served test rather than a file.
bool IsServedAddress(const QString& argument);

}  // namespace lab
