/*
 * Pins down the text of a journal file line by line, both ways. HeaderLine, QuestionLine,
 * FinishedLine and CutShortLine each write one JSON object ended by LF; ReadHeaderLine and
 * ReadBodyLine take such a line without its LF and answer with a LineFault. Body lines add up in
 * one Attempt, whose ending decides whether another line may follow. The first tests write lines
 * and read them back, while the tables feed the readers hand-written lines with the fault expected
 * for each.
 */
#include "journal/attempt_lines.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

// 64 characters long, as a digest has to be to be accepted.
const QByteArray Digest(64, 'a');

// Sets the part to 2 and the offset to +03:00 so that a reader falling back on part 1 or on UTC
// would be noticed. The class, the grader and the mark are left unset.
AttemptHeader SampleHeader() {
    AttemptHeader header;
    header.id = QStringLiteral("0123456789abcdef");
    header.part = 2;
    header.testName = QStringLiteral("Физика 9А.kvt");
    header.candidate = {QStringLiteral("ivanov"), QStringLiteral("Иванов Иван Петрович"),
                        QStringLiteral("lab-07")};
    header.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00+03:00"), Qt::ISODate);
    return header;
}

// The readers are given lines without their LF, so this takes it off and checks that it was the
// only one: a second LF would split the record in the file. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
QByteArray WithoutLf(QByteArray line) {
    EXPECT_TRUE(line.endsWith('\n'));
    line.chop(1);
    EXPECT_FALSE(line.contains('\n'));
    return line;
}

TEST(AttemptLines, HeaderReadsBackWithItsOffset) {
    const QByteArray line = WithoutLf(HeaderLine(SampleHeader()));
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    EXPECT_EQ(object.value(QStringLiteral("format")).toString(),
              QStringLiteral("examdesk-attempt"));
    EXPECT_EQ(object.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_EQ(object.value(QStringLiteral("start")).toString(),
              QStringLiteral("2026-12-24T10:15:00+03:00"));

    AttemptHeader read;
    ASSERT_EQ(ReadHeaderLine(line, read), LineFault::None);
    const AttemptHeader sample = SampleHeader();
    EXPECT_EQ(read.id, sample.id);
    EXPECT_EQ(read.part, 2);
    EXPECT_EQ(read.testName, sample.testName);
    EXPECT_EQ(read.candidate.login, sample.candidate.login);
    EXPECT_EQ(read.candidate.fullName, sample.candidate.fullName);
    EXPECT_EQ(read.candidate.host, sample.candidate.host);
    EXPECT_EQ(read.start, sample.start);
    // QDateTime compares moments, so 10:15 at +03:00 equals 07:15 UTC and the check above would
    // pass with the offset lost. The offset, 10800 seconds, needs a check of its own.
    EXPECT_EQ(read.start.offsetFromUtc(), 3 * 3600);
}

// The server's keys are written only when set, so the runner's header stays
// as it was; a reader takes them back when they are there.
TEST(AttemptLines, ClassGraderAndMarkOnlyWhenSet) {
    const QByteArray plain = WithoutLf(HeaderLine(SampleHeader()));
    EXPECT_FALSE(plain.contains("\"class\""));
    EXPECT_FALSE(plain.contains("\"gradedBy\""));
    EXPECT_FALSE(plain.contains("\"mark\""));
    AttemptHeader read;
    ASSERT_EQ(ReadHeaderLine(plain, read), LineFault::None);
    EXPECT_TRUE(read.schoolClass.isEmpty());
    EXPECT_TRUE(read.gradedBy.isEmpty());
    EXPECT_TRUE(read.mark.isEmpty());

    // The same header with the three keys added, so whatever differs in the line comes from them.
    AttemptHeader served = SampleHeader();
    served.schoolClass = QStringLiteral("9А");
    served.gradedBy = QStringLiteral("examhall");
    served.mark = QStringLiteral("4");
    const QByteArray line = WithoutLf(HeaderLine(served));
    // The added keys must not displace the fixed beginning of a header line.
    EXPECT_TRUE(line.startsWith(HeaderStart));
    EXPECT_TRUE(line.contains("\"mark\":\"4\"")) << line.toStdString();
    ASSERT_EQ(ReadHeaderLine(line, read), LineFault::None);
    EXPECT_EQ(read.schoolClass, QStringLiteral("9А"));
    EXPECT_EQ(read.gradedBy, QStringLiteral("examhall"));
    EXPECT_EQ(read.mark, QStringLiteral("4"));
}

TEST(AttemptLines, QuestionsAndEndsReadBack) {
    Attempt attempt;
    // The key and the marks differ, so a reader that mixed up the two fields would be caught; the
    // 7 and 3 of the end line do the same for right and wrong.
    const GradedQuestion question{3, Digest, QStringLiteral("13"), QStringLiteral("1"), false};
    ASSERT_EQ(ReadBodyLine(WithoutLf(QuestionLine(question)), attempt), LineFault::None);
    ASSERT_EQ(attempt.questions.size(), 1u);
    EXPECT_EQ(attempt.questions[0].line, 3);
    EXPECT_EQ(attempt.questions[0].digest, Digest);
    EXPECT_EQ(attempt.questions[0].key, QStringLiteral("13"));
    EXPECT_EQ(attempt.questions[0].marks, QStringLiteral("1"));
    EXPECT_FALSE(attempt.questions[0].right);

    const QDateTime time = QDateTime::currentDateTime();
    ASSERT_EQ(ReadBodyLine(WithoutLf(FinishedLine(7, 3, QStringLiteral("70%"), time)), attempt),
              LineFault::None);
    EXPECT_EQ(attempt.ending, AttemptEnding::Finished);
    EXPECT_EQ(attempt.right, 7);
    EXPECT_EQ(attempt.wrong, 3);
    EXPECT_EQ(attempt.share, QStringLiteral("70%"));
    // Compared in whole seconds, so the milliseconds of the current time play no part.
    EXPECT_EQ(attempt.end.toSecsSinceEpoch(), time.toSecsSinceEpoch());
    // Nothing follows the end.
    EXPECT_EQ(ReadBodyLine(WithoutLf(CutShortLine(time)), attempt), LineFault::Damaged);

    // A fresh attempt, because the one above has ended and refuses even a well-formed line.
    Attempt cut;
    ASSERT_EQ(ReadBodyLine(WithoutLf(CutShortLine(time)), cut), LineFault::None);
    EXPECT_EQ(cut.ending, AttemptEnding::CutShort);
}

struct HeaderCase {
    const char* line;
    LineFault fault;
};

class HeaderFaults : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderFaults, AreTold) {
    AttemptHeader header;
    EXPECT_EQ(ReadHeaderLine(GetParam().line, header), GetParam().fault) << GetParam().line;
}

// The remaining keys of a valid header and its closing brace. A case puts the opening, the format
// and the version before it, ending in a comma, so that the fault lies in what the case itself
// writes.
#define HEADER_REST                                                                   \
    R"("attempt":"ab","part":1,"test":"t.kvt","login":"l","fullName":"","host":"h",)" \
    R"("start":"2026-12-24T10:15:00+03:00"})"

// The format is what makes a line ours: text that is not JSON, an array or another format name is
// Foreign. With the right format, version 2 is LaterVersion, while 0 or the string "1" is Damaged,
// as are a part of 0, an empty id, a start that is no date and a login that is a number. A missing
// mark is accepted but a null one is not, and "2" and "5" pass where "1", "6" and the number 5
// fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeaderFaults,
    ::testing::Values(
        HeaderCase{R"({"format":"examdesk-attempt","version":1,)" HEADER_REST, LineFault::None},
        HeaderCase{"", LineFault::Foreign}, HeaderCase{"[1,2]", LineFault::Foreign},
        HeaderCase{"0Вопрос*", LineFault::Foreign},
        HeaderCase{R"({"format":"other","version":1,)" HEADER_REST, LineFault::Foreign},
        HeaderCase{R"({"format":"examdesk-attempt","version":2,)" HEADER_REST,
                   LineFault::LaterVersion},
        HeaderCase{R"({"format":"examdesk-attempt","version":0,)" HEADER_REST, LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":"1",)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"attempt":"ab","part":0,)"
                   R"("test":"t","login":"l","fullName":"","host":"h",)"
                   R"("start":"2026-12-24T10:15:00+03:00"})",
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"attempt":"","part":1,)"
                   R"("test":"t","login":"l","fullName":"","host":"h",)"
                   R"("start":"2026-12-24T10:15:00+03:00"})",
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"attempt":"ab","part":1,)"
                   R"("test":"t","login":"l","fullName":"","host":"h","start":"вчера"})",
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"attempt":"ab","part":1,)"
                   R"("test":"t","login":7,"fullName":"","host":"h",)"
                   R"("start":"2026-12-24T10:15:00+03:00"})",
                   LineFault::Damaged},
        // A mark is one of those the server gives, or none; as with the
        // class, a value of another kind makes the file damaged.
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"2",)" HEADER_REST,
                   LineFault::None},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"5",)" HEADER_REST,
                   LineFault::None},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":5,)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"6",)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"1",)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"",)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":"44",)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"mark":null,)" HEADER_REST,
                   LineFault::Damaged},
        HeaderCase{R"({"format":"examdesk-attempt","version":1,"class":7,)" HEADER_REST,
                   LineFault::Damaged}));

class BodyFaults : public ::testing::TestWithParam<const char*> {};

TEST_P(BodyFaults, AreDamaged) {
    Attempt attempt;
    EXPECT_EQ(ReadBodyLine(GetParam(), attempt), LineFault::Damaged) << GetParam();
    // A refused line must leave the attempt as it was: no half-read question is added and the
    // ending stays Open.
    EXPECT_TRUE(attempt.questions.empty());
    EXPECT_EQ(attempt.ending, AttemptEnding::Open);
}

// The same text as Digest, but as a macro, since only literals can be joined into the raw strings
// of the tables.
#define DIGEST "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"

// Apart from the first four, each case departs from a valid line in one respect. The line number
// must be whole and at least 1. The key "31" fails where "13" is read elsewhere, so the digits
// have to be in rising order, and the marks "11" fail because a digit is repeated. right must be a
// boolean, so 1 does not do. An end needs a known kind and its time, and a finished one also both
// counts, neither below zero.
INSTANTIATE_TEST_SUITE_P(
    Lines, BodyFaults,
    ::testing::Values(
        "", "{", "{}", "17",
        R"({"line":0,"digest":")" DIGEST R"(","key":"1","marks":"1","right":true})",
        R"({"line":1.5,"digest":")" DIGEST R"(","key":"1","marks":"1","right":true})",
        R"({"line":1,"digest":"abc","key":"1","marks":"1","right":true})",
        R"({"line":1,"digest":")" DIGEST R"(","key":"31","marks":"1","right":true})",
        R"({"line":1,"digest":")" DIGEST R"(","key":"5","marks":"1","right":true})",
        R"({"line":1,"digest":")" DIGEST R"(","key":"1","marks":"11","right":true})",
        R"({"line":1,"digest":")" DIGEST R"(","key":"1","marks":"1","right":1})",
        R"({"end":"finished","right":1,"wrong":-1,"share":"50%","time":"2026-12-24T10:15:00Z"})",
        R"({"end":"finished","right":1,"share":"50%","time":"2026-12-24T10:15:00Z"})",
        R"({"end":"later","time":"2026-12-24T10:15:00Z"})", R"({"end":"cut-short"})"));

// For a line expected to be faulty, questionLine is not looked at.
struct BodyCase {
    const char* line;
    LineFault fault;
    std::int64_t questionLine;  // of the question read, when one is
};

class LinesAsJson : public ::testing::TestWithParam<BodyCase> {};

// Every line is read as one whole JSON object, as Qt's parser reads it.
TEST_P(LinesAsJson, AreReadAsOneWholeObject) {
    Attempt attempt;
    EXPECT_EQ(ReadBodyLine(GetParam().line, attempt), GetParam().fault) << GetParam().line;
    if (GetParam().fault == LineFault::None) {
        ASSERT_EQ(attempt.questions.size(), 1u);
        EXPECT_EQ(attempt.questions[0].line, GetParam().questionLine);
    }
}

// Unlike HEADER_REST this stops before the closing brace, so a case can add further keys or put
// text after the object.
#define QUESTION_REST R"("digest":")" DIGEST R"(","key":"1","marks":"1","right":true)"

INSTANTIATE_TEST_SUITE_P(
    Lines, LinesAsJson,
    ::testing::Values(
        BodyCase{R"({"line":1,)" QUESTION_REST "} ", LineFault::None, 1},
        BodyCase{R"({"line":1,)" QUESTION_REST "} x", LineFault::Damaged, 0},
        BodyCase{R"({"line":1,)" QUESTION_REST "}{}", LineFault::Damaged, 0},
        BodyCase{R"({"line":1,)" QUESTION_REST R"(,"x":[tru]})", LineFault::Damaged, 0},
        BodyCase{R"({"line":1,)" QUESTION_REST R"(,"x":{"y":[1,nul]}})", LineFault::Damaged, 0},
        BodyCase{R"({"line":1,)" QUESTION_REST R"(,"x":{"y":[1,null,"\u00e9"]}})", LineFault::None,
                 1},
        BodyCase{R"({"line":1,)" QUESTION_REST R"(,"line":2})", LineFault::None, 2},
        BodyCase{R"({"line":1,)" QUESTION_REST R"(,"x":"\ud800"})", LineFault::None, 1},
        BodyCase{R"({"line":1,)" QUESTION_REST ",\"x\":\"a\tb\"}", LineFault::None, 1},
        BodyCase{R"({"line":1e400,)" QUESTION_REST "}", LineFault::Damaged, 0},
        BodyCase{R"({"line":01,)" QUESTION_REST "}", LineFault::Damaged, 0}));

TEST(AttemptLines, AControlCharacterInANameReadsAsQtReadsIt) {
    AttemptHeader header;
    // The name stands in an ordinary literal, not a raw one, so \t puts a real tab byte into the
    // JSON. Strict JSON wants it escaped; here it is kept in the name as it is.
    ASSERT_EQ(ReadHeaderLine(R"({"format":"examdesk-attempt","version":1,"attempt":"ab",)"
                             R"("part":1,"test":"t.kvt","login":"l",)"
                             "\"fullName\":\"a\tb\","
                             R"("host":"h","start":"2026-12-24T10:15:00+03:00"})",
                             header),
              LineFault::None);
    EXPECT_EQ(header.candidate.fullName, QStringLiteral("a\tb"));
}

}  // namespace
}  // namespace journal
