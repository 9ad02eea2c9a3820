#include "journal/attempt_lines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

namespace journal {

namespace {

// Keys of the header.
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
const QString AttemptKey = QStringLiteral("attempt");
const QString PartKey = QStringLiteral("part");
const QString TestKey = QStringLiteral("test");
const QString LoginKey = QStringLiteral("login");
const QString FullNameKey = QStringLiteral("fullName");
const QString HostKey = QStringLiteral("host");
const QString StartKey = QStringLiteral("start");
const QString ClassKey = QStringLiteral("class");
const QString GradedByKey = QStringLiteral("gradedBy");
// Keys of a question.
const QString LineKey = QStringLiteral("line");
const QString DigestKey = QStringLiteral("digest");
const QString KeyKey = QStringLiteral("key");
const QString MarksKey = QStringLiteral("marks");
const QString RightKey = QStringLiteral("right");
// Keys of the end.
const QString EndKey = QStringLiteral("end");
const QString WrongKey = QStringLiteral("wrong");
const QString ShareKey = QStringLiteral("share");
const QString TimeKey = QStringLiteral("time");
const QString FinishedEnd = QStringLiteral("finished");
const QString CutShortEnd = QStringLiteral("cut-short");

// Integers beyond 2^53 do not survive a JSON number.
inline constexpr double MaxExactInteger = 9007199254740992.0;
// No id is longer than this: 16 hex digits are written.
inline constexpr qsizetype MaxIdLength = 64;
inline constexpr qsizetype DigestLength = 64;

QByteArray Line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString Time(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

std::optional<QJsonObject> ObjectOf(QByteArrayView line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

std::optional<std::int64_t> IntegerOf(const QJsonValue& value, std::int64_t least) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < static_cast<double>(least) ||
        number > MaxExactInteger) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

std::optional<QDateTime> TimeOf(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!time.isValid()) return std::nullopt;
    return time;
}

// Answer digits 1 to 4, ascending, each once.
bool IsAnswerDigits(const QString& text) {
    QChar last = u'0';
    for (QChar c : text) {
        if (c <= last || c > u'4') return false;
        last = c;
    }
    return true;
}

bool IsDigest(const QString& text) {
    if (text.size() != DigestLength) return false;
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    }
    return true;
}

LineFault ReadQuestion(const QJsonObject& object, Attempt& attempt) {
    const auto line = IntegerOf(object.value(LineKey), 1);
    const QJsonValue digest = object.value(DigestKey);
    const QJsonValue key = object.value(KeyKey);
    const QJsonValue marks = object.value(MarksKey);
    const QJsonValue right = object.value(RightKey);
    if (!line || !digest.isString() || !IsDigest(digest.toString()) || !key.isString() ||
        !IsAnswerDigits(key.toString()) || !marks.isString() || !IsAnswerDigits(marks.toString()) ||
        !right.isBool()) {
        return LineFault::Damaged;
    }
    // The questions of a test are graded in the order of their lines.
    if (!attempt.questions.empty() && *line <= attempt.questions.back().line) {
        return LineFault::Damaged;
    }
    attempt.questions.push_back(
        {*line, digest.toString().toLatin1(), key.toString(), marks.toString(), right.toBool()});
    return LineFault::None;
}

LineFault ReadEnd(const QJsonObject& object, Attempt& attempt) {
    const auto time = TimeOf(object.value(TimeKey));
    if (!time) return LineFault::Damaged;
    const QString end = object.value(EndKey).toString();
    if (end == CutShortEnd) {
        attempt.ending = AttemptEnding::CutShort;
    } else if (end == FinishedEnd) {
        const auto right = IntegerOf(object.value(RightKey), 0);
        const auto wrong = IntegerOf(object.value(WrongKey), 0);
        const QJsonValue share = object.value(ShareKey);
        if (!right || !wrong || !share.isString()) return LineFault::Damaged;
        attempt.ending = AttemptEnding::Finished;
        attempt.right = *right;
        attempt.wrong = *wrong;
        attempt.share = share.toString();
    } else {
        return LineFault::Damaged;
    }
    attempt.end = *time;
    return LineFault::None;
}

}  // namespace

QByteArray HeaderLine(const AttemptHeader& header) {
    QJsonObject object({
        {FormatKey, QString::fromLatin1(FormatName)},
        {VersionKey, FormatVersion},
        {AttemptKey, header.id},
        {PartKey, header.part},
        {TestKey, header.testName},
        {LoginKey, header.candidate.login},
        {FullNameKey, header.candidate.fullName},
        {HostKey, header.candidate.host},
        {StartKey, Time(header.start)},
    });
    if (!header.schoolClass.isEmpty()) object.insert(ClassKey, header.schoolClass);
    if (!header.gradedBy.isEmpty()) object.insert(GradedByKey, header.gradedBy);
    return Line(object);
}

QByteArray QuestionLine(const GradedQuestion& question) {
    return Line({
        {LineKey, static_cast<qint64>(question.line)},
        {DigestKey, QString::fromLatin1(question.digest)},
        {KeyKey, question.key},
        {MarksKey, question.marks},
        {RightKey, question.right},
    });
}

QByteArray FinishedLine(std::int64_t right, std::int64_t wrong, const QString& share,
                        const QDateTime& time) {
    return Line({
        {EndKey, FinishedEnd},
        {RightKey, static_cast<qint64>(right)},
        {WrongKey, static_cast<qint64>(wrong)},
        {ShareKey, share},
        {TimeKey, Time(time)},
    });
}

QByteArray CutShortLine(const QDateTime& time) {
    return Line({{EndKey, CutShortEnd}, {TimeKey, Time(time)}});
}

LineFault ReadHeaderLine(QByteArrayView line, AttemptHeader& header) {
    const auto object = ObjectOf(line);
    if (!object || object->value(FormatKey).toString() != QLatin1String(FormatName)) {
        return LineFault::Foreign;
    }
    const auto version = IntegerOf(object->value(VersionKey), 1);
    if (!version) return LineFault::Damaged;
    if (*version > FormatVersion) return LineFault::LaterVersion;

    const QJsonValue id = object->value(AttemptKey);
    const auto part = IntegerOf(object->value(PartKey), 1);
    const auto start = TimeOf(object->value(StartKey));
    const QJsonValue test = object->value(TestKey);
    const QJsonValue login = object->value(LoginKey);
    const QJsonValue fullName = object->value(FullNameKey);
    const QJsonValue host = object->value(HostKey);
    if (!id.isString() || id.toString().isEmpty() || id.toString().size() > MaxIdLength || !part ||
        *part > std::numeric_limits<int>::max() || !start || !test.isString() ||
        !login.isString() || !fullName.isString() || !host.isString()) {
        return LineFault::Damaged;
    }
    header.id = id.toString();
    header.part = static_cast<int>(*part);
    header.testName = test.toString();
    header.candidate = {login.toString(), fullName.toString(), host.toString()};
    header.start = *start;
    header.schoolClass = object->value(ClassKey).toString();
    header.gradedBy = object->value(GradedByKey).toString();
    return LineFault::None;
}

LineFault ReadBodyLine(QByteArrayView line, Attempt& attempt) {
    if (attempt.ending != AttemptEnding::Open) return LineFault::Damaged;
    const auto object = ObjectOf(line);
    if (!object) return LineFault::Damaged;
    return object->contains(EndKey) ? ReadEnd(*object, attempt) : ReadQuestion(*object, attempt);
}

}  // namespace journal
