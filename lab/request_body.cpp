/*
 * Parses a request's JSON body and hands out its fields, checking each as it is asked for. The
 * first fault is remembered, and the getters still return a value after one, so a caller may read
 * all the fields it needs and then look at fault() before using them.
 */
#include "lab/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include "lab/secrets.h"

namespace lab {

namespace {

inline constexpr qsizetype CodeLength = 6;
inline constexpr double LargestNumber = 100000;

bool AllOf(const QString& text, bool (*allowed)(QChar)) {
    for (QChar c : text) {
        if (!allowed(c)) return false;
    }
    return true;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Refusing surrogates limits texts to characters of one UTF-16 unit, so size() in Text counts
// characters.
bool IsPrintable(QChar c) { return c.isPrint() && !c.isSurrogate(); }

}  // namespace

// The size is checked before parsing, so an oversized body costs no parse. After either fault
// object_ stays empty, and fields asked for later find nothing.
RequestBody::RequestBody(const QByteArray& body) {
    if (body.size() > LargestBody) {
        fault_ = BodyFault::TooLarge;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        fault_ = BodyFault::NotAnObject;
        return;
    }
    object_ = document.object();
}

void RequestBody::Fail(BodyFault fault) {
    // Later faults are dropped, so a body that is not an object is still reported as that after
    // its fields fail too.
    if (!fault_) fault_ = fault;
}

QString RequestBody::Code() {
    const QString code = object_.value(QStringLiteral("code")).toString();
    if (code.size() != CodeLength || !AllOf(code, IsDigit)) Fail(BodyFault::Code);
    return code;
}

QString RequestBody::Text(const QString& key, qsizetype longest, BodyFault fault) {
    const QJsonValue value = object_.value(key);
    const QString text = value.toString().trimmed();
    // The length is measured after trimming, so spaces around a name do not count.
    if (!value.isString() || text.isEmpty() || text.size() > longest || !AllOf(text, IsPrintable)) {
        Fail(fault);
    }
    return text;
}

QString RequestBody::Token() {
    const QString token = object_.value(QStringLiteral("token")).toString();
    if (!IsSecret(token)) Fail(BodyFault::Token);
    return token;
}

QString RequestBody::Seat() {
    const QJsonValue value = object_.value(QStringLiteral("seat"));
    // Leaving the seat out is allowed, but a seat sent as null or as a number is a fault.
    if (value.isUndefined()) return {};
    const QString seat = value.toString();
    if (!value.isString() || !IsSecret(seat)) {
        Fail(BodyFault::Seat);
        return {};
    }
    return seat;
}

int RequestBody::Number() {
    const QJsonValue value = object_.value(QStringLiteral("number"));
    const double number = value.toDouble();
    // The range is tested before the cast, which would be undefined for a double too large for
    // int. The last test refuses fractions: 2.5 casts to 2 and differs.
    if (!value.isDouble() || number < 1 || number > LargestNumber ||
        number != static_cast<int>(number)) {
        Fail(BodyFault::Number);
        return 0;
    }
    return static_cast<int>(number);
}

QList<int> RequestBody::Marks() {
    const QJsonValue value = object_.value(QStringLiteral("marks"));
    const QJsonArray array = value.toArray();
    QList<int> marks;
    if (!value.isArray() || array.size() > 4) {
        Fail(BodyFault::Marks);
        return {};
    }
    for (const QJsonValue& mark : array) {
        const double position = mark.toDouble();
        const bool inRange = mark.isDouble() && position >= 1 && position <= 4;
        // Zero stands for a mark out of range or not a number, so that no such value is cast.
        const int shown = inRange ? static_cast<int>(position) : 0;
        // [3,1] is returned in that order, while [2,2] and [1.5] are faults. An empty array passes
        // with no marks; whether that is an answer is not decided here.
        if (!inRange || position != shown || marks.contains(shown)) {
            Fail(BodyFault::Marks);
            return {};
        }
        marks.append(shown);
    }
    return marks;
}

}  // namespace lab
