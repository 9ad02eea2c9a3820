#include "journal/attempt_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "journal/attempt_lines.h"
#include "journal/test_support/read_all.h"
#include "journal/test_support/symbolic_link.h"
#include "qtcommon/platform/file_owner.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

using testing::FileBytes;
using testing::ReadAll;
using testing::WriteBytes;

class AttemptReader : public ::testing::Test {
  protected:
    QString Folder(const QString& name) {
        QDir(dir_.path()).mkpath(name);
        return QDir(dir_.path()).filePath(name);
    }

    static AttemptHeader Header(const QString& id, int part, const QString& start) {
        AttemptHeader header;
        header.id = id;
        header.part = part;
        header.testName = QStringLiteral("Физика 9А.kvt");
        header.candidate = {QStringLiteral("ivanov"), QStringLiteral("Иванов Иван"),
                            QStringLiteral("lab-07")};
        header.start = QDateTime::fromString(start, Qt::ISODate);
        return header;
    }

    static QByteArray Question(int line, bool right) {
        return QuestionLine({line, LineDigest("line " + std::to_string(line)), QStringLiteral("2"),
                             right ? QStringLiteral("2") : QStringLiteral("3"), right});
    }

    // An attempt of the questions on lines first to last, every other right.
    static QByteArray Lines(const AttemptHeader& header, int first, int last) {
        QByteArray bytes = HeaderLine(header);
        for (int line = first; line <= last; ++line) bytes += Question(line, line % 2 == 0);
        return bytes;
    }

    QTemporaryDir dir_;
    const QDateTime time_ = QDateTime::currentDateTime();
};

TEST(LineDigest, IsTheLowerHexSha256OfTheStoredLine) {
    EXPECT_EQ(LineDigest("abc"),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(LineDigest(std::string_view("\0+", 2)).size(), 64);
}

TEST_F(AttemptReader, ReadsAWholeAttemptWithItsOwner) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QString path = QDir(folder).filePath(QStringLiteral("one.jsonl"));
    ASSERT_TRUE(WriteBytes(
        path,
        Lines(Header(QStringLiteral("id1"), 1, QStringLiteral("2026-12-24T10:15:00+03:00")), 1, 3) +
            FinishedLine(1, 2, QStringLiteral("33,33%"), time_)));
    const auto back = ReadAll({folder, Folder(QStringLiteral("empty.results"))});
    ASSERT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 1u);
    const Attempt& attempt = back.attempts[0];
    EXPECT_EQ(attempt.id, QStringLiteral("id1"));
    EXPECT_EQ(attempt.testName, QStringLiteral("Физика 9А.kvt"));
    EXPECT_EQ(attempt.candidate.fullName, QStringLiteral("Иванов Иван"));
    EXPECT_EQ(attempt.start.offsetFromUtc(), 3 * 3600);
    ASSERT_EQ(attempt.questions.size(), 3u);
    EXPECT_EQ(attempt.questions[1].line, 2);
    EXPECT_TRUE(attempt.questions[1].right);
    EXPECT_EQ(attempt.questions[1].digest, LineDigest("line 2"));
    EXPECT_EQ(attempt.ending, AttemptEnding::Finished);
    EXPECT_EQ(attempt.share, QStringLiteral("33,33%"));
    EXPECT_EQ(attempt.files, QStringList{path});
    EXPECT_EQ(attempt.fileOwners, QStringList{examforge::FileOwner(path)});
    EXPECT_FALSE(attempt.fileOwners[0].isEmpty());
}

TEST_F(AttemptReader, MissingFoldersHoldNoAttempts) {
    const auto back = ReadAll({QDir(dir_.path()).filePath(QStringLiteral("none"))});
    EXPECT_TRUE(back.attempts.empty());
    EXPECT_TRUE(back.skipped.empty());
}

TEST_F(AttemptReader, ATornLastLineIsIgnored) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QByteArray whole =
        Lines(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")), 1, 2);
    const QByteArray next = Question(3, true);
    // Every cut of the next line, its LF excepted, leaves it torn.
    for (qsizetype cut = 0; cut < next.size(); ++cut) {
        ASSERT_TRUE(
            WriteBytes(QDir(folder).filePath(QStringLiteral("a.jsonl")), whole + next.left(cut)));
        const auto back = ReadAll({folder});
        ASSERT_TRUE(back.skipped.empty()) << cut;
        ASSERT_EQ(back.attempts.size(), 1u);
        EXPECT_EQ(back.attempts[0].questions.size(), 2u);
        EXPECT_EQ(back.attempts[0].ending, AttemptEnding::Open);
    }
}

TEST_F(AttemptReader, AFileCutOffBeforeItsHeaderWasWholeHoldsNoAttempt) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QByteArray header =
        HeaderLine(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")));
    ASSERT_TRUE(header.startsWith(HeaderStart));
    for (qsizetype cut = 0; cut < header.size(); ++cut) {
        ASSERT_TRUE(WriteBytes(QDir(folder).filePath(QStringLiteral("a.jsonl")), header.left(cut)));
        const auto back = ReadAll({folder});
        EXPECT_TRUE(back.attempts.empty()) << cut;
        EXPECT_TRUE(back.skipped.empty()) << cut;
    }
}

TEST_F(AttemptReader, BadFilesAreSkippedWithARussianReason) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QByteArray header =
        HeaderLine(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")));
    QByteArray later = header;
    later.replace("\"version\":1", "\"version\":2");
    const std::pair<const char*, QByteArray> files[] = {
        {"foreign.jsonl", "0Вопрос*Да*Нет*Не знаю*Может быть*1*\r\n"},
        {"no-line-break.jsonl", "{\"format\":\"other\"}"},
        {"later.jsonl", later + Question(1, true)},
        {"damaged.jsonl", header + Question(1, true) + "{\"line\":2}\n" + Question(3, true)},
        {"after-end.jsonl", header + CutShortLine(time_) + Question(1, true)},
        {"backwards.jsonl", header + Question(2, true) + Question(2, true)},
        {"long-line.jsonl", header + QByteArray(70 * 1024, ' ') + "\n"},
        {"binary.jsonl", QByteArray("\0\xff\n\x01", 4)},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(WriteBytes(QDir(folder).filePath(QString::fromLatin1(name)), bytes));
    }
    // A file beyond the reader's limit.
    QFile huge(QDir(folder).filePath(QStringLiteral("huge.jsonl")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(header) == header.size() &&
                huge.resize(qint64{65} << 20));
    huge.close();
    // Files of other names are not attempts and are left alone.
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath(QStringLiteral("notes.txt")), "x"));

    const auto back = ReadAll({folder});
    EXPECT_TRUE(back.attempts.empty());
    ASSERT_EQ(back.skipped.size(), std::size(files) + 1);
    QStringList reasons;
    for (const ReadFailure& failure : back.skipped) {
        EXPECT_FALSE(failure.reason.isEmpty());
        EXPECT_TRUE(failure.reason.contains(QRegularExpression(QStringLiteral("[а-я]"))))
            << failure.reason.toStdString();
        reasons.append(QFileInfo(failure.file).fileName() + QStringLiteral(": ") + failure.reason);
    }
    const QStringList expected = {
        QStringLiteral("after-end.jsonl: строка 3 повреждена"),
        QStringLiteral("backwards.jsonl: строка 3 повреждена"),
        QStringLiteral("binary.jsonl: это не файл попытки"),
        QStringLiteral("damaged.jsonl: строка 3 повреждена"),
        QStringLiteral("foreign.jsonl: это не файл попытки"),
        QStringLiteral("huge.jsonl: файл слишком велик"),
        QStringLiteral("later.jsonl: файл попытки более новой версии программы"),
        QStringLiteral("long-line.jsonl: строка 2 слишком длинна"),
        QStringLiteral("no-line-break.jsonl: это не файл попытки"),
    };
    reasons.sort();
    EXPECT_EQ(reasons, expected);
}

// A link is left alone as well, even to an attempt: in a drop box anyone may
// add one, leading the reader to any file.
TEST_F(AttemptReader, ALinkToAnAttemptIsLeftAlone) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QString attempt =
        QDir(Folder(QStringLiteral("elsewhere"))).filePath(QStringLiteral("a.jsonl"));
    ASSERT_TRUE(WriteBytes(
        attempt,
        Lines(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")), 1, 2)));
    const QString noLink =
        testing::MakeSymbolicLink(attempt, QDir(folder).filePath(QStringLiteral("link.jsonl")));
    if (!noLink.isEmpty()) GTEST_SKIP() << noLink.toStdString();
    const auto back = ReadAll({folder});
    EXPECT_TRUE(back.attempts.empty());
    EXPECT_TRUE(back.skipped.empty());
}

TEST_F(AttemptReader, PartsInTwoFoldersAreJoinedById) {
    const QString beside = Folder(QStringLiteral("a.results"));
    const QString fallback = Folder(QStringLiteral("data/results/a.results"));
    const QString start = QStringLiteral("2026-12-24T10:15:00+03:00");
    // Line 3 reached the first folder whole, but its sync failed: it was
    // written again in the second, after the header of part 2.
    ASSERT_TRUE(WriteBytes(QDir(beside).filePath(QStringLiteral("x.jsonl")),
                           Lines(Header(QStringLiteral("joined"), 1, start), 1, 3)));
    ASSERT_TRUE(WriteBytes(QDir(fallback).filePath(QStringLiteral("x.jsonl")),
                           Lines(Header(QStringLiteral("joined"), 2, start), 3, 5) +
                               FinishedLine(2, 3, QStringLiteral("40%"), time_)));
    // An attempt of its own in between, started earlier.
    ASSERT_TRUE(WriteBytes(
        QDir(fallback).filePath(QStringLiteral("a.jsonl")),
        Lines(Header(QStringLiteral("other"), 1, QStringLiteral("2026-12-24T09:00:00+03:00")), 1,
              1)));

    const auto back = ReadAll({beside, fallback});
    ASSERT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 2u);
    EXPECT_EQ(back.attempts[0].id, QStringLiteral("other"));
    const Attempt& joined = back.attempts[1];
    EXPECT_EQ(joined.id, QStringLiteral("joined"));
    std::vector<std::int64_t> lines;
    for (const GradedQuestion& question : joined.questions) lines.push_back(question.line);
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(joined.ending, AttemptEnding::Finished);
    EXPECT_EQ(joined.files, (QStringList{QDir(beside).filePath(QStringLiteral("x.jsonl")),
                                         QDir(fallback).filePath(QStringLiteral("x.jsonl"))}));
    EXPECT_EQ(joined.fileOwners.size(), 2);
}

TEST_F(AttemptReader, AFolderNamedTwiceIsReadOnce) {
    const QString folder = Folder(QStringLiteral("a.results"));
    ASSERT_TRUE(WriteBytes(
        QDir(folder).filePath(QStringLiteral("x.jsonl")),
        Lines(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")), 1, 1)));
    EXPECT_EQ(ReadAll({folder, folder + QStringLiteral("/../a.results")}).attempts[0].files.size(),
              1);
}

}  // namespace
}  // namespace journal
