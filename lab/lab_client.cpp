/*
 * Talks JSON over HTTP to the test server and turns its replies into values or an error text.
 * Calls look synchronous: Send waits in a local event loop until the reply is finished. Join and
 * Answer go through the retrying send, Session and Resume through a single one. A join sends a
 * kept seat secret and gains a token, which Answer and Resume then send. Both are kept on disk
 * under names derived from the server's address, so a restarted client finds them again.
 */
#include "lab/lab_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <memory>
#include <utility>

#include "lab/secrets.h"

namespace lab {

namespace {

const QString NoServerText =
    QStringLiteral("Сервер теста не отвечает. Проверьте сеть и попробуйте ещё раз.");
const QString BadReplyText = QStringLiteral("Сервер теста прислал непонятный ответ.");

// A reply on a lab network takes well under a second; only a fault waits this long.
inline constexpr int TransferMilliseconds = 20000;
// A join or an answer is sent this many times in all while the network
// fails, this far apart.
inline constexpr int Tries = 3;
inline constexpr int RetryPauseMilliseconds = 1000;

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A body that is not a JSON object gives an empty one, whose fields then read as empty strings,
// zeros or false, so callers check what they read and not the parse.
QJsonObject ObjectOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The server's Russian reason of a refusal, or ours when it gave none.
QString ErrorOf(int status, const QByteArray& body) {
    // Status 0 is what Send returns when no HTTP status arrived, so there is no reason in the body
    // to look for.
    if (status == 0) return NoServerText;
    const QString reason = ObjectOf(body).value(QStringLiteral("error")).toString();
    return reason.isEmpty() ? BadReplyText : reason;
}

// Gives nullopt for a phase other than the two known ones; number and total are read for both.
std::optional<ServedState> StateOf(const QJsonObject& object) {
    const QString phase = object.value(QStringLiteral("phase")).toString();
    ServedState state;
    state.number = object.value(QStringLiteral("number")).toInt();
    state.total = object.value(QStringLiteral("total")).toInt();
    if (phase == QStringLiteral("question")) {
        const QJsonObject question = object.value(QStringLiteral("question")).toObject();
        const QJsonArray answers = question.value(QStringLiteral("answers")).toArray();
        // The array in the state has a fixed size, so a question with fewer or more answers is
        // refused whole rather than shown with blanks or cut.
        if (answers.size() != static_cast<qsizetype>(state.answers.size())) return std::nullopt;
        state.text = question.value(QStringLiteral("text")).toString();
        for (std::size_t k = 0; k < state.answers.size(); ++k) {
            state.answers[k] = answers.at(static_cast<qsizetype>(k)).toString();
        }
        state.multiple = question.value(QStringLiteral("multiple")).toBool();
        return state;
    }
    if (phase != QStringLiteral("finished")) return std::nullopt;
    state.finished = true;
    state.cutShort = object.value(QStringLiteral("cutShort")).toBool();
    const QJsonValue result = object.value(QStringLiteral("result"));
    // A finished test without a result object is still a good state; its result just stays unset.
    if (result.isObject()) {
        const QJsonObject counts = result.toObject();
        state.result = ServedResult{counts.value(QStringLiteral("right")).toInteger(),
                                    counts.value(QStringLiteral("wrong")).toInteger(),
                                    counts.value(QStringLiteral("share")).toString()};
    }
    return state;
}

// The object comes apart from the body because a join nests its state under "state", while the
// other replies have it at the top. The error text is looked for at the top of the body in both
// cases.
Served<ServedState> StateReply(int status, const QByteArray& body, const QJsonObject& object) {
    if (status != 200) return {std::nullopt, ErrorOf(status, body)};
    auto state = StateOf(object);
    if (!state) return {std::nullopt, BadReplyText};
    return {state, QString()};
}

// Timers and network events still run during the wait, but clicks and keys are held back, so the
// user cannot start another call in the middle of this one.
void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// A missing or unreadable file gives an empty string, the same as nothing kept.
QString ReadKept(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed())
                                          : QString();
}

}  // namespace

// tokenPath() and seatPath() use address_ and tokenFolder_, so the class must declare those two
// before token_ and seat_: members are initialized in the order of declaration.
LabClient::LabClient(QUrl address, QString tokenFolder)
    : address_(std::move(address)),
      tokenFolder_(std::move(tokenFolder)),
      token_(ReadKept(tokenPath())),
      seat_(ReadKept(seatPath())) {
    if (!IsSecret(seat_)) seat_.clear();  // a damaged file: a new secret at the join
}

QString LabClient::tokenPath() const { return ServerFile(QStringLiteral(".token")); }

QString LabClient::seatPath() const { return ServerFile(QStringLiteral(".seat")); }

// Named by a digest of the server's scheme, host and port, however the
// address is written: any host, IPv6 ones too, gives a name every file system
// takes.
QString LabClient::ServerFile(const QString& suffix) const {
    const QString scheme = address_.scheme().toLower();
    // A port left out counts as the scheme's default, so an http address without a port and the
    // same one with port 80 lead to the same files.
    const int port = address_.port(scheme == QStringLiteral("https") ? 443 : 80);
    const QString server = scheme + QStringLiteral("://") + address_.host().toLower() +
                           QStringLiteral(":") + QString::number(port);
    const QByteArray digest = QCryptographicHash::hash(server.toUtf8(), QCryptographicHash::Sha256);
    // The first 32 of the digest's 64 hex digits; the suffix keeps the token and the seat secret
    // of one server apart.
    return QDir(tokenFolder_).filePath(QString::fromLatin1(digest.toHex().left(32)) + suffix);
}

Served<ServedSession> LabClient::Session() {
    const Reply reply = Send(QStringLiteral("/api/session"), nullptr);
    if (reply.status != 200) return {std::nullopt, ErrorOf(reply.status, reply.body)};
    const QJsonObject object = ObjectOf(reply.body);
    // When the reply lacks askName, the name is asked for.
    return {ServedSession{object.value(QStringLiteral("title")).toString(),
                          object.value(QStringLiteral("askName")).toBool(true),
                          object.value(QStringLiteral("total")).toInt()},
            QString()};
}

// No kept token, no network, a refusal and an unreadable reply all give nullopt, as the error text
// is dropped. The token stays kept in each case.
std::optional<ServedState> LabClient::Resume() {
    if (token_.isEmpty()) return std::nullopt;
    const QByteArray body = Compact({{QStringLiteral("token"), token_}});
    const Reply reply = Send(QStringLiteral("/api/state"), &body);
    return StateReply(reply.status, reply.body, ObjectOf(reply.body)).value;
}

Served<ServedState> LabClient::Join(const ServedName& name) {
    const QByteArray body = Compact({{QStringLiteral("code"), name.code},
                                     {QStringLiteral("surname"), name.surname},
                                     {QStringLiteral("name"), name.name},
                                     {QStringLiteral("class"), name.schoolClass},
                                     {QStringLiteral("seat"), Seat()}});
    const Reply reply = SendWhileLost(QStringLiteral("/api/join"), body);
    const QJsonObject object = ObjectOf(reply.body);
    auto outcome =
        StateReply(reply.status, reply.body, object.value(QStringLiteral("state")).toObject());
    // The token is replaced only after the state proved readable, so a failed join leaves the
    // former token and its file as they were.
    if (outcome.value) {
        token_ = object.value(QStringLiteral("token")).toString();
        Keep(tokenPath(), token_);
    }
    return outcome;
}

Served<ServedState> LabClient::Answer(int number, const QList<int>& marks) {
    QJsonArray positions;
    for (int mark : marks) positions.append(mark);
    const QByteArray body = Compact({{QStringLiteral("token"), token_},
                                     {QStringLiteral("number"), number},
                                     {QStringLiteral("marks"), positions}});
    const Reply reply = SendWhileLost(QStringLiteral("/api/answer"), body);
    return StateReply(reply.status, reply.body, ObjectOf(reply.body));
}

// Only status 0 is tried again; any HTTP status, a refusal too, is an answer and returns at once.
// A lost reply does not mean a lost request, so the server may get the same body up to three
// times. With a silent server the waits add up to about 3 × 20 s and two pauses of 1 s, 62 s in
// all.
LabClient::Reply LabClient::SendWhileLost(const QString& path, const QByteArray& body) {
    Reply reply;
    for (int tries = 1;; ++tries) {
        reply = Send(path, &body);
        if (reply.status != 0 || tries == Tries) return reply;
        Pause(RetryPauseMilliseconds);
    }
}

// A null body makes a GET, any other a POST, even an empty one.
LabClient::Reply LabClient::Send(const QString& path, const QByteArray* body) {
    QUrl url = address_;
    // Replaces whatever path the address was given with.
    url.setPath(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(TransferMilliseconds);
    // The caller owns a reply of the network manager; it is deleted on return, after the loop has
    // ended and not inside its own finished signal.
    std::unique_ptr<QNetworkReply> reply(body ? network_.post(request, *body)
                                              : network_.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is entered only for an unfinished reply: had finished been emitted before the
    // connect, nothing would end the loop.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Without a status the attribute is an invalid QVariant, whose toInt() is the 0 that ErrorOf
    // and SendWhileLost test for.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

// Kept before the join is sent, so that a seat started again after sending
// it sends the same secret.
const QString& LabClient::Seat() {
    if (seat_.isEmpty()) {
        seat_ = NewToken();
        Keep(seatPath(), seat_);
    }
    return seat_;
}

// A token or a secret that cannot be kept only loses the going on after a
// restart.
void LabClient::Keep(const QString& path, const QString& text) {
    QDir().mkpath(tokenFolder_);
    // QSaveFile puts the new text in place only at commit, so an interrupted write leaves the
    // former file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toLatin1());
    file.commit();
}

// Looks at the prefix alone, in any letter case; what follows it is not checked.
bool IsServedAddress(const QString& argument) {
    return argument.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           argument.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

}  // namespace lab
