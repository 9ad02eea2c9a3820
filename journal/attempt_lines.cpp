/*
 * Turns attempt headers, graded questions and endings into compact JSON lines, and reads such
 * lines back. Writing gathers a QJsonObject and passes it to LineOf. Reading has ReadJsonObject
 * fill an array of fields, indexed by the same enums as the key tables, so both directions spell
 * the keys alike. Body lines must be fed in file order into one Attempt, since its last question
 * and its ending decide whether the next line is accepted. A value that does not fit is reported
 * as a LineFault, and the target is then left as it was.
 */
#include "journal/attempt_lines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "journal/json_object.h"
#include "journal/shared_texts.h"

namespace journal {

namespace {

// The keys of the header, and where their values are read to.
// Class, GradedBy and Mark only in the attempts of the teacher's server.
enum HeaderField {
    Format,
    Version,
    Id,
    Part,
    Test,
    Login,
    FullName,
    Host,
    Start,
    Class,
    GradedBy,
    Mark,
    // Not a key but their count, which sizes the key table and the array of fields read. A new key
    // goes before it, and at the same place in HeaderKeys.
    HeaderFields
};
constexpr std::string_view HeaderKeys[HeaderFields] = {"format", "version", "attempt",  "part",
                                                       "test",   "login",   "fullName", "host",
                                                       "start",  "class",   "gradedBy", "mark"};

// The keys of a question or an end line.
enum BodyField { Line, Digest, Key, Marks, Right, End, Wrong, Share, Time, BodyFields };
// In the order of BodyField. "right" serves two kinds of line: a boolean in a question, a count in
// a finished line.
constexpr std::string_view BodyKeys[BodyFields] = {"line", "digest", "key",   "marks", "right",
                                                   "end",  "wrong",  "share", "time"};

inline constexpr char FinishedEnd[] = "finished";
inline constexpr char CutShortEnd[] = "cut-short";

// Integers beyond 2^53 do not survive a JSON number.
inline constexpr double MaxExactInteger = 9007199254740992.0;
// No id is longer than this: 16 hex digits are written.
inline constexpr qsizetype MaxIdLength = 64;
inline constexpr qsizetype DigestLength = 64;

QString KeyOf(std::string_view key) {
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Compact JSON holds no raw line break, as one inside a string is escaped, so the LF added here is
// the only one and a reader can split the file at LFs.
QByteArray LineOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// With a fixed offset the ISO text ends in it, as in 09:30:00+03:00. A plain local time would be
// written without one and read as another moment in another zone.
QString TimeText(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

std::optional<std::int64_t> IntegerOf(const JsonField& value, std::int64_t least) {
    if (value.kind != JsonField::Kind::Number) return std::nullopt;
    const double number = value.number;
    // Checked before the cast, which is undefined for a double out of range: NaN fails the first
    // comparison, infinity the last.
    if (number != std::trunc(number) || number < static_cast<double>(least) ||
        number > MaxExactInteger) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

bool IsString(const JsonField& value) { return value.kind == JsonField::Kind::String; }
bool IsOptionalString(const JsonField& value) {
    return IsString(value) || value.kind == JsonField::Kind::Missing;
}

QString TextOf(const JsonField& value, SharedTexts* texts = nullptr) {
    if (texts) return texts->Text(value.text);
    return QString::fromUtf8(value.text.data(), static_cast<qsizetype>(value.text.size()));
}

QByteArray BytesOf(const JsonField& value, SharedTexts* texts) {
    if (texts) return texts->Bytes(value.text);
    return QByteArray(value.text.data(), static_cast<qsizetype>(value.text.size()));
}

std::optional<QDateTime> TimeOf(const JsonField& value) {
    if (!IsString(value)) return std::nullopt;
    const QDateTime time = QDateTime::fromString(TextOf(value), Qt::ISODate);
    if (!time.isValid()) return std::nullopt;
    return time;
}

// Answer digits 1 to 4, ascending, each once.
bool IsAnswerDigits(std::string_view text) {
    // Starting below '1' and asking each digit to exceed the last refuses '0', repeats and
    // disorder in one test: "134" passes, "31" and "11" do not. An empty text passes, as no digits
    // at all.
    char last = '0';
    for (char c : text) {
        if (c <= last || c > '4') return false;
        last = c;
    }
    return true;
}

// The answer digits of a mask.
QString DigitsText(std::string_view digits) {
    // Going through the mask yields one of the shared texts of AnswerDigitsText instead of a new
    // string for each question: "13" gives 1 | 4 = 5, and 5 gives "13" again. The digits must have
    // passed IsAnswerDigits, or the shift could be out of range.
    unsigned mask = 0;
    for (char digit : digits) mask |= 1u << (digit - '1');
    return AnswerDigitsText(mask);
}

// A mark the server gives, "5" to "2"; or none.
bool IsOptionalMark(const JsonField& value) {
    if (value.kind == JsonField::Kind::Missing) return true;
    return IsString(value) && value.text.size() == 1 && value.text[0] >= '2' &&
           value.text[0] <= '5';
}

// Capital hex digits are refused, so a digest has one spelling and equal digests are equal bytes.
bool IsDigest(std::string_view text) {
    if (text.size() != DigestLength) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

LineFault ReadQuestion(std::span<const JsonField, BodyFields> object, Attempt& attempt,
                       SharedTexts* texts) {
    const auto line = IntegerOf(object[Line], 1);
    const JsonField& digest = object[Digest];
    const JsonField& key = object[Key];
    const JsonField& marks = object[Marks];
    const JsonField& right = object[Right];
    if (!line || !IsString(digest) || !IsDigest(digest.text) || !IsString(key) ||
        !IsAnswerDigits(key.text) || !IsString(marks) || !IsAnswerDigits(marks.text) ||
        right.kind != JsonField::Kind::Boolean) {
        return LineFault::Damaged;
    }
    // The questions of a test are graded in the order of their lines.
    if (!attempt.questions.empty() && *line <= attempt.questions.back().line) {
        // An equal line is refused too: after 12, both 12 and 7 are damaged, while 13 or 20 is
        // fine. Join relies on this order when it drops the repeated questions of a later part.
        return LineFault::Damaged;
    }
    attempt.questions.push_back({*line, BytesOf(digest, texts), DigitsText(key.text),
                                 DigitsText(marks.text), right.boolean});
    return LineFault::None;
}

LineFault ReadEnd(std::span<const JsonField, BodyFields> object, Attempt& attempt) {
    const auto time = TimeOf(object[Time]);
    if (!time) return LineFault::Damaged;
    // An end that is not a string becomes an empty view, which matches neither word and so ends as
    // damaged.
    const std::string_view end = IsString(object[End]) ? object[End].text : std::string_view();
    if (end == CutShortEnd) {
        attempt.ending = AttemptEnding::CutShort;
    } else if (end == FinishedEnd) {
        const auto right = IntegerOf(object[Right], 0);
        const auto wrong = IntegerOf(object[Wrong], 0);
        // All is checked before the attempt is touched, so a damaged end line leaves it open.
        if (!right || !wrong || !IsString(object[Share])) return LineFault::Damaged;
        attempt.ending = AttemptEnding::Finished;
        attempt.right = *right;
        attempt.wrong = *wrong;
        attempt.share = TextOf(object[Share]);
    } else {
        return LineFault::Damaged;
    }
    attempt.end = *time;
    return LineFault::None;
}

}  // namespace

QByteArray HeaderLine(const AttemptHeader& header) {
    // QJsonObject sorts its keys, so the order here does not matter. "attempt" comes first even
    // with the optional keys, as HeaderStart needs.
    QJsonObject object({
        {KeyOf(HeaderKeys[Format]), QString::fromLatin1(FormatName)},
        {KeyOf(HeaderKeys[Version]), FormatVersion},
        {KeyOf(HeaderKeys[Id]), header.id},
        {KeyOf(HeaderKeys[Part]), header.part},
        {KeyOf(HeaderKeys[Test]), header.testName},
        {KeyOf(HeaderKeys[Login]), header.candidate.login},
        {KeyOf(HeaderKeys[FullName]), header.candidate.fullName},
        {KeyOf(HeaderKeys[Host]), header.candidate.host},
        {KeyOf(HeaderKeys[Start]), TimeText(header.start)},
    });
    if (!header.schoolClass.isEmpty()) object.insert(KeyOf(HeaderKeys[Class]), header.schoolClass);
    if (!header.gradedBy.isEmpty()) object.insert(KeyOf(HeaderKeys[GradedBy]), header.gradedBy);
    // An empty mark has to be left out: IsOptionalMark accepts a missing key but refuses a string
    // that is not one character long.
    if (!header.mark.isEmpty()) object.insert(KeyOf(HeaderKeys[Mark]), header.mark);
    return LineOf(object);
}

QByteArray QuestionLine(const GradedQuestion& question) {
    return LineOf({
        {KeyOf(BodyKeys[Line]), static_cast<qint64>(question.line)},
        {KeyOf(BodyKeys[Digest]), QString::fromLatin1(question.digest)},
        {KeyOf(BodyKeys[Key]), question.key},
        {KeyOf(BodyKeys[Marks]), question.marks},
        {KeyOf(BodyKeys[Right]), question.right},
    });
}

QByteArray FinishedLine(std::int64_t right, std::int64_t wrong, const QString& share,
                        const QDateTime& time) {
    // The casts choose the QJsonValue constructor: std::int64_t may be long where qint64 is long
    // long, and the call would then be ambiguous.
    return LineOf({
        {KeyOf(BodyKeys[End]), QString::fromLatin1(FinishedEnd)},
        {KeyOf(BodyKeys[Right]), static_cast<qint64>(right)},
        {KeyOf(BodyKeys[Wrong]), static_cast<qint64>(wrong)},
        {KeyOf(BodyKeys[Share]), share},
        {KeyOf(BodyKeys[Time]), TimeText(time)},
    });
}

QByteArray CutShortLine(const QDateTime& time) {
    return LineOf({{KeyOf(BodyKeys[End]), QString::fromLatin1(CutShortEnd)},
                   {KeyOf(BodyKeys[Time]), TimeText(time)}});
}

QString AnswerDigitsText(unsigned mask) {
    // Each text made once: there are 16.
    static const std::array<QString, 16> texts = [] {
        std::array<QString, 16> made;
        for (unsigned each = 0; each < made.size(); ++each) {
            for (char digit = '1'; digit <= '4'; ++digit) {
                // Bit 0 stands for '1', so mask 5 gives "13" and mask 0 an empty text.
                if (each & (1u << (digit - '1'))) made[each] += QLatin1Char(digit);
            }
        }
        return made;
    }();
    // Bits above the fourth are dropped, which keeps the index inside the table.
    return texts[mask & 0xF];
}

unsigned AnswerMask(const QString& digits) {
    unsigned mask = 0;
    // "134" gives 1 | 4 | 8 = 13. The digits are not checked here; & 3 only keeps the shift within
    // 0 to 3.
    for (const QChar digit : digits) mask |= 1u << ((digit.unicode() - u'1') & 3);
    return mask;
}

LineFault ReadHeaderLine(QByteArrayView line, AttemptHeader& header, SharedTexts* texts) {
    JsonField object[HeaderFields];
    if (!ReadJsonObject(line, HeaderKeys, object) || !IsString(object[Format]) ||
        object[Format].text != FormatName) {
        return LineFault::Foreign;
    }
    const auto version = IntegerOf(object[Version], 1);
    if (!version) return LineFault::Damaged;
    // Decided before the other fields are looked at, so a later version may change them and still
    // be reported as later, not as damaged.
    if (*version > FormatVersion) return LineFault::LaterVersion;

    const JsonField& id = object[Id];
    const auto part = IntegerOf(object[Part], 1);
    const auto start = TimeOf(object[Start]);
    const QString idText = TextOf(id);
    // The part is held to the range of int because it is narrowed below. Only after this test is
    // header written to.
    if (!IsString(id) || idText.isEmpty() || idText.size() > MaxIdLength || !part ||
        *part > std::numeric_limits<int>::max() || !start || !IsString(object[Test]) ||
        !IsString(object[Login]) || !IsString(object[FullName]) || !IsString(object[Host]) ||
        !IsOptionalString(object[Class]) || !IsOptionalString(object[GradedBy]) ||
        !IsOptionalMark(object[Mark])) {
        return LineFault::Damaged;
    }
    header.id = idText;
    header.part = static_cast<int>(*part);
    header.testName = TextOf(object[Test], texts);
    header.candidate = {TextOf(object[Login], texts), TextOf(object[FullName], texts),
                        TextOf(object[Host], texts)};
    header.start = *start;
    header.schoolClass = TextOf(object[Class], texts);
    header.gradedBy = TextOf(object[GradedBy], texts);
    header.mark = TextOf(object[Mark], texts);
    return LineFault::None;
}

LineFault ReadBodyLine(QByteArrayView line, Attempt& attempt, SharedTexts* texts) {
    if (attempt.ending != AttemptEnding::Open) return LineFault::Damaged;
    JsonField object[BodyFields];
    if (!ReadJsonObject(line, BodyKeys, object)) return LineFault::Damaged;
    // The presence of "end" picks the reader, whatever its type: a line with a number there goes
    // to ReadEnd and is damaged, never taken for a question.
    return object[End].kind != JsonField::Kind::Missing ? ReadEnd(object, attempt)
                                                        : ReadQuestion(object, attempt, texts);
}

}  // namespace journal
