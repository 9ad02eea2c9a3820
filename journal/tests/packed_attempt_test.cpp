#include "journal/packed_attempt.h"

#include <gtest/gtest.h>

#include <string>

#include "journal/attempt_reader.h"
#include "journal/shared_texts.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

QByteArray Digest(int line) { return LineDigest("line " + std::to_string(line)); }

GradedQuestion Question(std::int64_t line, const char* key, const char* marks, int digestOf = 0) {
    return {line, Digest(digestOf ? digestOf : int(line)), QString::fromLatin1(key),
            QString::fromLatin1(marks), QByteArray(key) == QByteArray(marks)};
}

Attempt Packed(const Attempt& body, PackedDigests& digests, QByteArray& bytes) {
    PackHeader({QStringLiteral("идентификатор"), 3, body.start}, bytes);
    PackBody(body, digests, bytes);
    SharedTexts texts;
    qsizetype at = 0;
    Attempt back;
    const PackedHeader header = UnpackHeader(bytes, at);
    EXPECT_EQ(header.id, QStringLiteral("идентификатор"));
    EXPECT_EQ(header.part, 3);
    back.start = header.start;
    UnpackBody(bytes, at, digests, texts, back);
    return back;
}

void ExpectSame(const Attempt& back, const Attempt& body) {
    EXPECT_EQ(back.questions, body.questions);
    EXPECT_EQ(back.ending, body.ending);
    EXPECT_EQ(back.right, body.right);
    EXPECT_EQ(back.wrong, body.wrong);
    EXPECT_EQ(back.share, body.share);
    for (const auto& [time, packed] : {std::pair(body.start, back.start), {body.end, back.end}}) {
        EXPECT_EQ(packed, time);
        EXPECT_EQ(packed.timeSpec(), time.timeSpec());
        EXPECT_EQ(packed.toString(Qt::ISODateWithMs), time.toString(Qt::ISODateWithMs));
    }
}

// Whatever the lines, digests, keys and times, each file gives back what it
// held; a question that follows the one before, in the test as in the first
// file packed, takes a byte.
TEST(PackedAttemptTest, GivesBackWhatWasPackedInAByteAQuestionThatFollows) {
    PackedDigests digests;
    Attempt usual;
    usual.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00+03:00"), Qt::ISODate);
    for (int line = 1; line <= 40; ++line) {
        usual.questions.push_back(Question(line, "2", line % 3 ? "2" : "13"));
    }
    usual.ending = AttemptEnding::Finished;
    usual.right = 27;
    usual.wrong = 13;
    usual.share = QStringLiteral("67,5%");
    usual.end = usual.start.addSecs(600);
    QByteArray first;
    ExpectSame(Packed(usual, digests, first), usual);
    QByteArray second;
    ExpectSame(Packed(usual, digests, second), usual);
    QByteArray header;
    PackHeader({QStringLiteral("идентификатор"), 3, usual.start}, header);
    // Its end: how it ended, the counts, the share and the time.
    EXPECT_LE(second.size() - header.size(), 40 + 20);

    Attempt odd;  // lines missed, moved, of another test; another key; times of each kind
    odd.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00Z"), Qt::ISODate);
    odd.questions = {Question(2, "", ""), Question(3, "1234", "4", 1), Question(9, "13", "13"),
                     Question(10, "2", "2", 10), Question(std::int64_t{1} << 52, "4", "")};
    odd.ending = AttemptEnding::CutShort;
    odd.end = QDateTime::fromString(QStringLiteral("2026-12-24T10:20:00.250"), Qt::ISODate);
    QByteArray third;
    ExpectSame(Packed(odd, digests, third), odd);
    Attempt open;
    open.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00-09:30"), Qt::ISODate);
    QByteArray fourth;
    ExpectSame(Packed(open, digests, fourth), open);
}

// The digests go with the last file that holds them, and one that comes
// again after them is packed as before.
TEST(PackedAttemptTest, TheDigestsGoWithTheLastFileThatHoldsThem) {
    PackedDigests digests;
    Attempt body;
    body.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00+03:00"), Qt::ISODate);
    for (int line = 1; line <= 3; ++line) body.questions.push_back(Question(line, "1", "1"));
    QByteArray first;
    QByteArray second;
    Packed(body, digests, first);
    Packed(body, digests, second);
    EXPECT_EQ(digests.held(), 3u);
    for (QByteArray* bytes : {&first, &second}) {
        qsizetype at = 0;
        UnpackHeader(*bytes, at);
        ReleaseBody(*bytes, at, digests);
    }
    EXPECT_EQ(digests.held(), 0u);
    QByteArray again;
    ExpectSame(Packed(body, digests, again), body);
    EXPECT_EQ(again.size(), first.size());
    EXPECT_EQ(digests.held(), 3u);
}

}  // namespace
}  // namespace journal
