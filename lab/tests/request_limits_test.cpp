// Every field of a request is checked, a bad one refused with 400 and a
// reason in Russian; a body past its bound is refused with 413, even one
// larger than the server would read, and so are headers past theirs; a slow
// request and an idle connection are closed, and so is every connection when
// the server stops; one address holds only its share of connections; and
// the shape check catches a reply that tells more than it may.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <array>

#include "lab/test_support/reply_shapes.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace lab::testing {
namespace {

using LimitsTest = ServerFixture;

struct BodyCase {
    const char* what;
    const char* path;
    QByteArray body;  // "TOKEN" and "CODE" stand for the real ones
    const char* reason;
};

TEST_F(LimitsTest, BadFieldsAreRefusedWithTheirReason) {
    ASSERT_TRUE(Start());
    const QByteArray token = Join().toLatin1();
    const QByteArray code = server_->session()->code().toLatin1();
    // A join whose names are right, with the seat's secret given.
    const auto seated = [&](const QByteArray& seat) {
        return "{\"code\":\"" + code +
               "\",\"surname\":\"А\",\"name\":\"Б\",\"class\":\"9\",\"seat\":" + seat + "}";
    };
    const char* seatReason = "Неверный ключ места: нужны 32 шестнадцатеричные цифры.";
    const BodyCase cases[] = {
        {"not JSON", "/api/state", "{token", "Тело запроса должно быть объектом JSON."},
        {"an array", "/api/state", "[]", "Тело запроса должно быть объектом JSON."},
        {"no token", "/api/state", "{}", "Неверный ключ попытки."},
        {"upper-case token", "/api/state", "{\"token\":\"" + token.toUpper() + "\"}",
         "Неверный ключ попытки."},
        {"a short code", "/api/join",
         "{\"code\":\"12345\",\"surname\":\"А\",\"name\":\"Б\",\"class\":\"9\"}",
         "Код сессии — это шесть цифр."},
        {"no surname", "/api/join", "{\"code\":\"" + code + "\",\"name\":\"Б\",\"class\":\"9\"}",
         "Укажите фамилию (не длиннее 60 знаков)."},
        {"a blank name", "/api/join",
         "{\"code\":\"" + code + "\",\"surname\":\"А\",\"name\":\"  \",\"class\":\"9\"}",
         "Укажите имя (не длиннее 60 знаков)."},
        {"a long class", "/api/join",
         "{\"code\":\"" + code + "\",\"surname\":\"А\",\"name\":\"Б\",\"class\":\"12345678901\"}",
         "Укажите класс (не длиннее 10 знаков)."},
        {"a control character", "/api/join",
         "{\"code\":\"" + code + "\",\"surname\":\"А\\u0007\",\"name\":\"Б\",\"class\":\"9\"}",
         "Укажите фамилию (не длиннее 60 знаков)."},
        {"a short seat", "/api/join", seated("\"abc\""), seatReason},
        {"an upper-case seat", "/api/join", seated("\"" + token.toUpper() + "\""), seatReason},
        {"a seat not a string", "/api/join", seated("1"), seatReason},
        {"number zero", "/api/answer", "{\"token\":\"" + token + "\",\"number\":0,\"marks\":[1]}",
         "Неверный номер вопроса."},
        {"number a fraction", "/api/answer",
         "{\"token\":\"" + token + "\",\"number\":1.5,\"marks\":[1]}", "Неверный номер вопроса."},
        {"number a string", "/api/answer",
         "{\"token\":\"" + token + "\",\"number\":\"1\",\"marks\":[1]}", "Неверный номер вопроса."},
        {"a mark of 5", "/api/answer", "{\"token\":\"" + token + "\",\"number\":1,\"marks\":[5]}",
         "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза."},
        {"a mark twice", "/api/answer",
         "{\"token\":\"" + token + "\",\"number\":1,\"marks\":[2,2]}",
         "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза."},
        {"a huge mark", "/api/answer",
         "{\"token\":\"" + token + "\",\"number\":1,\"marks\":[1e300]}",
         "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза."},
        {"marks not a list", "/api/answer",
         "{\"token\":\"" + token + "\",\"number\":1,\"marks\":\"2\"}",
         "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза."},
    };
    for (const BodyCase& c : cases) {
        const HttpReply reply = client_->PostBytes(QString::fromLatin1(c.path), c.body);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_EQ(reply.json.value("error").toString(), QString::fromUtf8(c.reason)) << c.what;
    }
    // None of them was counted.
    EXPECT_EQ(server_->session()->candidates().front().number, 1);
}

TEST_F(LimitsTest, ABodyPastItsBoundIsRefused) {
    ASSERT_TRUE(Start());
    const QByteArray token = Join().toLatin1();
    const QString reason = QStringLiteral("Запрос слишком велик.");
    // Refused by its length, unread.
    const QByteArray padded =
        "{\"token\":\"" + token + "\",\"pad\":\"" + QByteArray(17 * 1024, 'x') + "\"}";
    const HttpReply read = client_->PostBytes(QStringLiteral("/api/state"), padded);
    EXPECT_EQ(read.status, 413);
    EXPECT_EQ(read.json.value("error").toString(), reason);
    // Larger than the server reads at all: refused as it arrives, and closed.
    const QByteArray huge(1024 * 1024, 'x');
    const std::optional<QByteArray> raw =
        RawExchange(server_->port(),
                    "POST /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                    "application/json\r\nContent-Length: " +
                        QByteArray::number(huge.size()) + "\r\n\r\n" + huge);
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->startsWith("HTTP/1.1 413")) << raw->left(200).toStdString();
    EXPECT_TRUE(raw->contains(reason.toUtf8()));
    // The server goes on.
    EXPECT_EQ(State(QString::fromLatin1(token)).status, 200);
}

TEST_F(LimitsTest, HeadersPastTheBoundAreRefused) {
    ASSERT_TRUE(Start());
    QByteArray headers;
    for (int line = 0; line < 40; ++line) {
        headers += "X-Pad-" + QByteArray::number(line) + ": " + QByteArray(1000, 'x') + "\r\n";
    }
    const std::optional<QByteArray> raw = RawExchange(
        server_->port(), "GET /api/session HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->startsWith("HTTP/1.1 413")) << raw->left(200).toStdString();
    EXPECT_TRUE(raw->contains(QStringLiteral("Запрос слишком велик.").toUtf8()));
    EXPECT_EQ(client_->Get(QStringLiteral("/api/session")).status, 200);
}

TEST_F(LimitsTest, ManyRequestsOnOneConnectionAreNotTakenForOneLargeOne) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    // Far more bytes in all than one request may have, on the client's one
    // kept-alive connection.
    for (int request = 0; request < 200; ++request) {
        ASSERT_EQ(State(token).status, 200) << request;
    }
}

// A request that does not arrive in time, or a connection left idle, is
// closed by the server: the exchange ends with nothing but what the server
// said, and only because the server closed it (the bound of RawExchange is
// far longer than these limits).
TEST_F(LimitsTest, ASlowRequestAndAnIdleConnectionAreClosed) {
    ConnectionLimits limits;
    limits.requestMilliseconds = 200;
    limits.idleMilliseconds = 200;
    ASSERT_TRUE(Start({}, limits));
    EXPECT_EQ(RawExchange(server_->port(), "POST /api/state HTTP/1.1\r\nHost: 127"), QByteArray());
    EXPECT_EQ(RawExchange(server_->port(), QByteArray()), QByteArray());
    EXPECT_EQ(client_->Get(QStringLiteral("/api/session")).status, 200);  // the server goes on
}

// Asks for the session on a connection of its own that stays open, and
// gives the reply (the server's requests are done on this thread, so the
// wait runs its event loop).
QByteArray SessionOnKeptConnection(QTcpSocket& socket, quint16 port) {
    QByteArray received;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected,
                     [&] { socket.write("GET /api/session HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        if (received.contains("\"total\"")) loop.quit();  // the whole reply
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    bound.start(20000);
    loop.exec();
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    return received;
}

// One address may hold only so many connections, each a thread of the
// server, so that one seat cannot keep the others out: the one past them is
// closed unanswered, and one is taken again once another has closed.
TEST_F(LimitsTest, OneAddressHoldsOnlyItsShareOfConnections) {
    ConnectionLimits limits;
    limits.connectionsFromThisMachine = 2;
    ASSERT_TRUE(Start({}, limits));
    // Each held connection is served, and stays open.
    std::array<QTcpSocket, 2> held;
    for (QTcpSocket& socket : held) {
        const QByteArray reply = SessionOnKeptConnection(socket, server_->port());
        ASSERT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.toStdString();
        ASSERT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    }
    EXPECT_EQ(RawExchange(server_->port(), "GET /api/session HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
              QByteArray());
    held[0].disconnectFromHost();
    if (held[0].state() != QAbstractSocket::UnconnectedState) held[0].waitForDisconnected(20000);
    // The server notices the close at its next look at that connection.
    HttpReply reply;
    for (int tries = 0; tries < 50 && reply.status != 200; ++tries) {
        reply = client_->Get(QStringLiteral("/api/session"));
    }
    EXPECT_EQ(reply.status, 200);
}

// Stopped, the server closes a kept-alive connection that waits for its next
// request at once, not when the connection's minute of idling is over (far
// past the bound of the wait here).
TEST_F(LimitsTest, StoppingClosesAnIdleConnection) {
    ASSERT_TRUE(Start());
    QTcpSocket socket;
    const QByteArray received = SessionOnKeptConnection(socket, server_->port());
    ASSERT_TRUE(received.startsWith("HTTP/1.1 200")) << received.toStdString();
    ASSERT_EQ(socket.state(), QAbstractSocket::ConnectedState);

    server_->Stop();
    EXPECT_EQ(server_->port(), 0);
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(20000);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

TEST(ReplyShapes, AReplyThatTellsMoreIsCaught) {
    const QJsonObject question{
        {"text", "?"}, {"answers", QJsonArray{"a", "b", "c", "d"}}, {"multiple", false}};
    const QJsonObject state{{"phase", "question"},
                            {"number", 1},
                            {"total", 3},
                            {"secondsLeft", QJsonValue::Null},
                            {"question", question}};
    EXPECT_EQ(ShapeFaults(state), QStringList());
    QJsonObject withKey = state;
    withKey.insert("key", "2");
    EXPECT_EQ(ShapeFaults(withKey), QStringList{"key"});
    QJsonObject withResult = state;
    withResult.insert("result", QJsonObject{{"right", 1}});
    EXPECT_EQ(ShapeFaults(withResult), QStringList{"result"});
    QJsonObject rightMarked = question;
    rightMarked.insert("correct", QJsonArray{2});
    QJsonObject telling = state;
    telling.insert("question", rightMarked);
    EXPECT_EQ(ShapeFaults(QJsonObject{{"token", QString(32, u'a')}, {"state", telling}}),
              QStringList{"state.question.correct"});
    EXPECT_EQ(ShapeFaults(QJsonObject{{"error", "…"}, {"right", true}}), QStringList{"right"});
}

}  // namespace
}  // namespace lab::testing
