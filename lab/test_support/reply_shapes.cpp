/*
 * Checks a reply's JSON against the shapes the API may send and lists the departures by key.
 * ShapeFaults tells the kind of reply by a key that marks it, and StateFaults checks a state
 * whether it stands alone or inside a join. OnlyKeys finds keys that should not be there, Need
 * records a condition that fails. Checking goes on after a fault, so one reply can yield several.
 */
#include "lab/test_support/reply_shapes.h"

#include <QJsonArray>
#include <QSet>

namespace lab::testing {

namespace {

using Keys = QSet<QString>;

// The prefix in where gives the path to the key: an extra "key" in the question of a join is
// reported as "state.question.key".
void OnlyKeys(const QJsonObject& object, const Keys& allowed, const QString& where,
              QStringList& faults) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key())) faults << where + it.key();
    }
}

void Need(bool holds, const QString& what, QStringList& faults) {
    if (!holds) faults << what;
}

void StateFaults(const QJsonObject& state, const QString& where, QStringList& faults) {
    const QString phase = state.value(QStringLiteral("phase")).toString();
    Need(state.value(QStringLiteral("number")).isDouble(), where + "number", faults);
    Need(state.value(QStringLiteral("total")).isDouble(), where + "total", faults);
    const QJsonValue left = state.value(QStringLiteral("secondsLeft"));
    // Null is allowed but absence is not: a missing key gives an undefined value, which is neither
    // a number nor null.
    Need(left.isDouble() || left.isNull(), where + "secondsLeft", faults);
    if (phase == QStringLiteral("question")) {
        // "result" is not among these keys, so a result sent while a question is still open is a
        // fault.
        OnlyKeys(state, {"phase", "number", "total", "secondsLeft", "question"}, where, faults);
        // A missing question becomes an empty object, reported through its text, multiple and
        // answers.
        const QJsonObject question = state.value(QStringLiteral("question")).toObject();
        OnlyKeys(question, {"text", "answers", "multiple"}, where + "question.", faults);
        Need(question.value(QStringLiteral("text")).isString(), where + "question.text", faults);
        Need(question.value(QStringLiteral("multiple")).isBool(), where + "question.multiple",
             faults);
        const QJsonArray answers = question.value(QStringLiteral("answers")).toArray();
        Need(answers.size() == 4, where + "question.answers", faults);
        for (const QJsonValue& answer : answers) {
            Need(answer.isString(), where + "question.answers[]", faults);
        }
        return;
    }
    // Any phase but "question" comes here; an unknown one is a fault itself and is still held to
    // the shape of the finished state.
    Need(phase == QStringLiteral("finished"), where + "phase", faults);
    OnlyKeys(state, {"phase", "number", "total", "secondsLeft", "cutShort", "result"}, where,
             faults);
    Need(state.value(QStringLiteral("cutShort")).isBool(), where + "cutShort", faults);
    const QJsonValue result = state.value(QStringLiteral("result"));
    // The result must be present even when the session does not show it, and is then null.
    Need(result.isNull() || result.isObject(), where + "result", faults);
    if (!result.isObject()) return;
    const QJsonObject counts = result.toObject();
    OnlyKeys(counts, {"right", "wrong", "share", "mark"}, where + "result.", faults);
    Need(counts.value(QStringLiteral("share")).isString(), where + "result.share", faults);
    const QJsonValue mark = counts.value(QStringLiteral("mark"));
    Need(mark.isNull() || mark.isString(), where + "result.mark", faults);
}

}  // namespace

QStringList ShapeFaults(const QJsonObject& reply) {
    QStringList faults;
    // The order matters: a reply with an error is held to the refusal's shape whatever else it
    // has, so {"error": "x", "token": "y"} gives the fault "token".
    if (reply.contains(QStringLiteral("error"))) {
        OnlyKeys(reply, {"error", "retryAfter"}, {}, faults);
        Need(reply.value(QStringLiteral("error")).isString(), "error", faults);
    } else if (reply.contains(QStringLiteral("token"))) {
        OnlyKeys(reply, {"token", "state"}, {}, faults);
        // A token that is not a string reads as empty text and fails on its length.
        Need(reply.value(QStringLiteral("token")).toString().size() == 32, "token", faults);
        StateFaults(reply.value(QStringLiteral("state")).toObject(), QStringLiteral("state."),
                    faults);
    } else if (reply.contains(QStringLiteral("phase"))) {
        StateFaults(reply, {}, faults);
    } else {
        // A reply with none of the marking keys is taken for the session, so an empty object is
        // reported as "title".
        OnlyKeys(reply, {"title", "askName", "timeLimitMinutes", "total"}, {}, faults);
        Need(reply.value(QStringLiteral("title")).isString(), "title", faults);
    }
    return faults;
}

}  // namespace lab::testing
