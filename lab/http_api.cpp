/*
 * Turns request bodies into calls on the session and the session's replies into JSON. Join, State
 * and Answer go the same way: RequestBody picks out the fields and remembers a fault, a fault ends
 * the request before the session is called, and the session's Reply becomes either a refusal with
 * its status or a state. Session takes no body and only describes the test and its settings.
 * HttpApi itself holds nothing but a reference to the session, which must outlive it.
 */
#include "lab/http_api.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "lab/lab_texts.h"
#include "lab/request_body.h"

namespace lab {

namespace {

using Status = HttpStatus;

inline constexpr qsizetype LongestName = 60;
inline constexpr qsizetype LongestClass = 10;

// An absent value is sent as an explicit null, so the field is there in every state.
QJsonValue NumberOrNull(const std::optional<qint64>& value) {
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

// Gives one of three shapes: a running attempt has "question", a finished one has "cutShort" and
// "result", and that result is null when the state carries none. A reader can go by "phase" to
// know which fields to expect.
QJsonObject StateJson(const CandidateState& state) {
    QJsonObject object{
        {QStringLiteral("phase"),
         state.finished ? QStringLiteral("finished") : QStringLiteral("question")},
        {QStringLiteral("number"), state.number},
        {QStringLiteral("total"), state.total},
        {QStringLiteral("secondsLeft"), NumberOrNull(state.secondsLeft)},
    };
    if (!state.finished) {
        QJsonArray answers;
        for (const QString& answer : state.question.answers) answers.append(answer);
        object.insert(QStringLiteral("question"),
                      QJsonObject{{QStringLiteral("text"), state.question.text},
                                  {QStringLiteral("answers"), answers},
                                  {QStringLiteral("multiple"), state.question.multiple}});
        // Returning here keeps "cutShort" and "result" out of the reply while questions remain.
        return object;
    }
    object.insert(QStringLiteral("cutShort"), state.cutShort);
    if (!state.result) {
        object.insert(QStringLiteral("result"), QJsonValue::Null);
        return object;
    }
    const ShownResult& result = *state.result;
    object.insert(
        QStringLiteral("result"),
        QJsonObject{{QStringLiteral("right"), static_cast<qint64>(result.right)},
                    {QStringLiteral("wrong"), static_cast<qint64>(result.wrong)},
                    {QStringLiteral("share"), result.share},
                    {QStringLiteral("mark"), result.mark.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                   : QJsonValue(result.mark)}});
    return object;
}

// Groups the refusals by what the client can do: wait (429), resolve a conflict with the current
// state (409), correct the request (400), try again later (503), or stop, as the code, token or
// session does not admit it (403).
Status StatusOf(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return Status::Ok;
        case Refusal::Locked:
            return Status::TooManyRequests;
        case Refusal::NameTaken:
        case Refusal::OutOfTurn:
            return Status::Conflict;
        case Refusal::NoAnswerChosen:
            return Status::BadRequest;
        case Refusal::StoreFailed:
            return Status::ServiceUnavailable;
        case Refusal::SessionEnded:
        case Refusal::WrongCode:
        case Refusal::UnknownToken:
            return Status::Forbidden;
    }
    // The switch has no default, so a compiler can warn when a new Refusal is left out; this line
    // serves a value that matches no case.
    return Status::Forbidden;
}

HttpResponse Error(const QString& reason, Status status) {
    return JsonReply({{QStringLiteral("error"), reason}}, status);
}

HttpResponse Faulty(BodyFault fault) {
    return Error(BodyFaultText(fault),
                 fault == BodyFault::TooLarge ? Status::PayloadTooLarge : Status::BadRequest);
}

// The wait of a locked address is told twice, as "retryAfter" in the body and in the standard
// Retry-After header; other refusals carry only the reason.
HttpResponse Refused(const Reply& reply) {
    QJsonObject object{{QStringLiteral("error"), RefusalText(reply.refusal)}};
    if (reply.refusal == Refusal::Locked) {
        object.insert(QStringLiteral("retryAfter"), static_cast<qint64>(reply.retryAfter));
    }
    HttpResponse response = JsonReply(object, StatusOf(reply.refusal));
    if (reply.refusal == Refusal::Locked) {
        response.headers.append({"Retry-After", QByteArray::number(reply.retryAfter)});
    }
    return response;
}

// The state is read only once the refusal is known to be None; otherwise the reply carries the
// reason alone.
HttpResponse StateReply(const Reply& reply) {
    if (reply.refusal != Refusal::None) return Refused(reply);
    return JsonReply(StateJson(reply.state));
}

}  // namespace

QList<std::pair<QByteArray, QByteArray>> PrivacyHeaders() {
    return {{"Cache-Control", "no-store"},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "DENY"}};
}

// The last member, the extra headers, starts empty; Refused appends to it afterwards.
HttpResponse JsonReply(const QJsonObject& object, HttpStatus status) {
    return {status,
            QByteArrayLiteral("application/json; charset=utf-8"),
            QJsonDocument(object).toJson(QJsonDocument::Compact),
            {}};
}

HttpResponse NotKeptReply() {
    return Error(RefusalText(Refusal::StoreFailed), Status::ServiceUnavailable);
}

QString PeerAddress(const QString& socketAddress) {
    const QHostAddress address(socketAddress);
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : address.toString();
}

HttpResponse HttpApi::Session() const {
    const SessionSettings& settings = session_.settings();
    return JsonReply({
        {QStringLiteral("title"), session_.test().title},
        {QStringLiteral("askName"), settings.askName},
        {QStringLiteral("timeLimitMinutes"), settings.timeLimitMinutes > 0
                                                 ? QJsonValue(settings.timeLimitMinutes)
                                                 : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("total"), session_.total()},
    });
}

HttpResponse HttpApi::Join(const QByteArray& bytes, const QString& address) {
    RequestBody body(bytes);
    const QString code = body.Code();
    QString surname;
    QString name;
    QString schoolClass;
    // When names are not asked, these fields are not even read: a body without them raises no
    // fault, and the session gets three empty strings.
    if (session_.settings().askName) {
        surname = body.Text(QStringLiteral("surname"), LongestName, BodyFault::Surname);
        name = body.Text(QStringLiteral("name"), LongestName, BodyFault::Name);
        schoolClass = body.Text(QStringLiteral("class"), LongestClass, BodyFault::SchoolClass);
    }
    const QString seat = body.Seat();
    // Checked once after all the reads and before the session is called, so a faulty body adds no
    // candidate.
    if (body.fault()) return Faulty(*body.fault());
    const Reply reply = session_.Join(address, code, surname, name, schoolClass, seat);
    // Not left to StateReply, because a successful join must also hand over the token that State
    // and Answer ask for.
    if (reply.refusal != Refusal::None) return Refused(reply);
    return JsonReply({{QStringLiteral("token"), reply.token},
                      {QStringLiteral("state"), StateJson(reply.state)}});
}

HttpResponse HttpApi::State(const QByteArray& bytes) {
    RequestBody body(bytes);
    const QString token = body.Token();
    if (body.fault()) return Faulty(*body.fault());
    return StateReply(session_.State(token));
}

HttpResponse HttpApi::Answer(const QByteArray& bytes) {
    RequestBody body(bytes);
    const QString token = body.Token();
    const int number = body.Number();
    const QList<int> marks = body.Marks();
    // The token, number and marks must all have been read without fault before the session sees
    // the answer, so a malformed one is never recorded in part.
    if (body.fault()) return Faulty(*body.fault());
    return StateReply(session_.Answer(token, number, marks));
}

}  // namespace lab
