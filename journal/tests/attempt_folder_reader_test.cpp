/*
 * Checks that a reader kept between reads gives the attempts of its folder as they are now while
 * parsing again only the files it has to. The tests write journal files into a results folder
 * under a temporary directory, read them several times through one AttemptFolderReader, and
 * change, replace or remove files between the reads. The attempts show whether the answer is
 * right; filesParsed, which tells of the last read alone, and digestsHeld show what it cost.
 * ReadAll, which keeps nothing, serves as the measure for refused files.
 */
#include "journal/attempt_folder_reader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "journal/attempt_lines.h"
#include "journal/test_support/read_all.h"
#include "journal/test_support/symbolic_link.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

using testing::ReadAll;
using testing::ReadBack;
using testing::WriteBytes;

class AttemptFolderReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // WriteBytes makes no folders, so the results folder has to exist before a test writes its
        // first file. It lies one level below dir_, which leaves room beside it for files the
        // reader is not pointed at.
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("a.results")));
        folder_ = QDir(dir_.path()).filePath(QStringLiteral("a.results"));
    }

    QString Path(const char* name) const { return QDir(folder_).filePath(QString::fromUtf8(name)); }

    // The id is what tells attempts apart: files with the same id would be joined as parts of one
    // attempt, so the tests give each file an id of its own.
    static QByteArray Header(const char* id) {
        AttemptHeader header;
        header.id = QString::fromUtf8(id);
        header.testName = QStringLiteral("Физика 9А.kvt");
        header.candidate = {QStringLiteral("ivanov"), QStringLiteral("Иванов Иван"),
                            QStringLiteral("lab-07")};
        header.start = QDateTime::fromString(QStringLiteral("2026-12-24T10:15:00Z"), Qt::ISODate);
        return HeaderLine(header);
    }

    // The digest is made from the line number, so questions of different lines have different
    // digests, while the same line gives the same digest in whichever file it stands.
    static QByteArray Question(int line) {
        return QuestionLine({line, LineDigest("line " + std::to_string(line)), QStringLiteral("2"),
                             QStringLiteral("2"), true});
    }

    // Gathers like ReadAll, but through the caller's reader, so what that reader holds carries
    // over from one call to the next.
    static ReadBack ReadWith(AttemptFolderReader& reader) {
        ReadBack back;
        reader.Read([&](const Attempt& attempt) { back.attempts.push_back(attempt); },
                    [&](const ReadFailure& failure) { back.skipped.push_back(failure); });
        return back;
    }

    // Questions a file to its attempt, as the reading gave them.
    static std::map<QString, std::size_t> QuestionsByFile(const ReadBack& back) {
        std::map<QString, std::size_t> questions;
        for (const Attempt& attempt : back.attempts) {
            // value(0) gives an empty name for an attempt without files, where an index would be
            // out of range; such an attempt would then show up as an unexpected key.
            questions[QFileInfo(attempt.files.value(0)).fileName()] = attempt.questions.size();
        }
        return questions;
    }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(AttemptFolderReaderTest, ParsesOnlyWhatIsNewOrChangedAndForgetsWhatIsGone) {
    AttemptFolderReader reader({folder_});
    auto read = [&] { return ReadWith(reader); };
    ASSERT_TRUE(WriteBytes(Path("a.jsonl"), Header("a") + Question(1)));
    ASSERT_TRUE(WriteBytes(Path("b.jsonl"), Header("b") + Question(1) + Question(2)));
    using Counts = std::map<QString, std::size_t>;
    EXPECT_EQ(QuestionsByFile(read()), (Counts{{"a.jsonl", 1}, {"b.jsonl", 2}}));
    EXPECT_EQ(reader.filesParsed(), 2);

    // Unchanged: nothing parsed, the same attempts.
    EXPECT_EQ(QuestionsByFile(read()), (Counts{{"a.jsonl", 1}, {"b.jsonl", 2}}));
    EXPECT_EQ(reader.filesParsed(), 0);

    // Appended to: that file alone.
    QFile a(Path("a.jsonl"));
    ASSERT_TRUE(a.open(QIODevice::Append));
    a.write(Question(2) + Question(3));
    // QFile buffers what is written; closing it puts the appended lines on the disk before the
    // reader looks at the file.
    a.close();
    EXPECT_EQ(QuestionsByFile(read()), (Counts{{"a.jsonl", 3}, {"b.jsonl", 2}}));
    EXPECT_EQ(reader.filesParsed(), 1);

    // Removed: gone.
    ASSERT_TRUE(QFile::remove(Path("b.jsonl")));
    EXPECT_EQ(QuestionsByFile(read()), (Counts{{"a.jsonl", 3}}));
    EXPECT_EQ(reader.filesParsed(), 0);
}

// A file changed again and again, its questions other each time, and files
// gone: what the reader holds is that of the files there now.
TEST_F(AttemptFolderReaderTest, WhatIsChangedOrGoneHoldsNothing) {
    AttemptFolderReader reader({folder_});
    ASSERT_TRUE(WriteBytes(Path("a.jsonl"), Header("a") + Question(1) + Question(2)));
    for (int round = 0; round < 20; ++round) {
        const QByteArray name = "b" + QByteArray::number(round) + ".jsonl";
        ASSERT_TRUE(
            WriteBytes(Path(name.constData()), Header(name.constData()) + Question(100 + round)));
        ASSERT_TRUE(WriteBytes(Path("c.jsonl"),
                               Header("c") + Question(200 + round) + Question(300 + round)));
        ASSERT_EQ(ReadWith(reader).attempts.size(), 3u);
        EXPECT_EQ(reader.digestsHeld(), 5u);
        ASSERT_TRUE(QFile::remove(Path(name.constData())));
    }
    // Without the last b file, two digests of a.jsonl and two of c.jsonl are left; once c.jsonl is
    // removed too, the two of a.jsonl.
    ASSERT_EQ(ReadWith(reader).attempts.size(), 2u);
    EXPECT_EQ(reader.digestsHeld(), 4u);
    ASSERT_TRUE(QFile::remove(Path("c.jsonl")));
    ASSERT_EQ(ReadWith(reader).attempts.size(), 1u);
    EXPECT_EQ(reader.digestsHeld(), 2u);
}

TEST_F(AttemptFolderReaderTest, FilesPastWhatItHoldsAreReadFromTheDiskAtEveryRead) {
    ASSERT_TRUE(WriteBytes(Path("a.jsonl"), Header("a") + Question(1)));
    ASSERT_TRUE(WriteBytes(Path("b.jsonl"), Header("b") + Question(1) + Question(2)));
    const qint64 first = QFileInfo(Path("a.jsonl")).size();
    // The limit is in bytes of file, and a file of just that size still fits. b.jsonl has one
    // question more, so it does not: the first read parses both files, and the next two parse
    // b.jsonl alone.
    AttemptFolderReader reader({folder_}, first);  // room for a.jsonl alone
    using Counts = std::map<QString, std::size_t>;
    for (const int parsed : {2, 1, 1}) {
        EXPECT_EQ(QuestionsByFile(ReadWith(reader)), (Counts{{"a.jsonl", 1}, {"b.jsonl", 2}}));
        EXPECT_EQ(reader.filesParsed(), parsed);
    }
    // What a.jsonl held is let go with it: b.jsonl, changed, is read at once
    // and held from the next read on.
    ASSERT_TRUE(QFile::remove(Path("a.jsonl")));
    ASSERT_TRUE(WriteBytes(Path("b.jsonl"), Header("b") + Question(1)));
    // The ids are one letter each, so with one question b.jsonl comes to the same size as the
    // removed file and fits the limit exactly. It is parsed twice, the second time to be held, and
    // the third read parses nothing.
    ASSERT_EQ(QFileInfo(Path("b.jsonl")).size(), first);
    for (const int parsed : {1, 1, 0}) {
        EXPECT_EQ(QuestionsByFile(ReadWith(reader)), (Counts{{"b.jsonl", 1}}));
        EXPECT_EQ(reader.filesParsed(), parsed);
    }
}

TEST_F(AttemptFolderReaderTest, AFileReplacedUnderItsNameIsReadAgain) {
    AttemptFolderReader reader({folder_});
    auto read = [&] { return ReadWith(reader); };
    const QByteArray first = Header("a") + Question(1);
    QByteArray second = first;
    second.replace("\"line\":1", "\"line\":7");  // of the same size
    ASSERT_EQ(second.size(), first.size());
    ASSERT_TRUE(WriteBytes(Path("a.jsonl"), first));
    ASSERT_EQ(read().attempts.at(0).questions.at(0).line, 1);

    // Another file, of the same size and time of change, renamed over it.
    ASSERT_TRUE(WriteBytes(Path("new"), second));
    QFile made(Path("new"));
    // ReadWrite opens the file without emptying it, as WriteOnly would, and setFileTime needs an
    // open file.
    ASSERT_TRUE(made.open(QIODevice::ReadWrite));
    ASSERT_TRUE(made.setFileTime(QFileInfo(Path("a.jsonl")).lastModified(),
                                 QFileDevice::FileModificationTime));
    made.close();
    // QFile::rename does not replace an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(Path("a.jsonl")));
    ASSERT_TRUE(QFile::rename(Path("new"), Path("a.jsonl")));
    EXPECT_EQ(read().attempts.at(0).questions.at(0).line, 7);
    EXPECT_EQ(reader.filesParsed(), 1);
}

TEST_F(AttemptFolderReaderTest, RefusesWhatReadAttemptsRefusesAtEveryRead) {
    ASSERT_TRUE(WriteBytes(Path("good.jsonl"), Header("good") + Question(1)));
    ASSERT_TRUE(WriteBytes(Path("damaged.jsonl"), Header("d") + "{\"line\":\n"));
    ASSERT_TRUE(WriteBytes(Path("foreign.jsonl"), "0Вопрос*Да*Нет*\r\n"));
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("folder.jsonl")));
#ifndef _WIN32
    // Opening a FIFO to read normally waits until someone opens it to write. Nobody does here, so
    // a reader that opened it that way would hang instead of refusing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo.jsonl")).constData(), 0600), 0);
#endif
    const QString elsewhere = QDir(dir_.path()).filePath(QStringLiteral("elsewhere.jsonl"));
    // The link's target is a good attempt outside the folder, so the refusal can only come from
    // its being a link and not from its content.
    ASSERT_TRUE(WriteBytes(elsewhere, Header("l") + Question(1)));
    const QString noLink = testing::MakeSymbolicLink(elsewhere, Path("link.jsonl"));

    const ReadBack once = ReadAll({folder_});
    ASSERT_EQ(once.attempts.size(), 1u);
    // The damaged file, the foreign file and the folder make three; the link is a fourth where the
    // system made one. With the FIFO that comes to five, or four without the link.
    std::size_t refused = noLink.isEmpty() ? 4 : 3;
#ifndef _WIN32
    ++refused;  // the FIFO
#endif
    ASSERT_EQ(once.skipped.size(), refused);
    AttemptFolderReader reader({folder_});
    // The second round meets a reader that has already seen these files: a refusal has to be
    // reported again, not just the first time.
    for (int read = 0; read < 2; ++read) {
        const ReadBack back = ReadWith(reader);
        ASSERT_EQ(back.attempts.size(), 1u);
        EXPECT_EQ(back.attempts[0].files, once.attempts[0].files);
        EXPECT_EQ(back.attempts[0].questions, once.attempts[0].questions);
        ASSERT_EQ(back.skipped.size(), once.skipped.size());
        // Compared by position, so the refusals have to come in the same order as from
        // ReadAttempts, not only with the same reasons.
        for (std::size_t n = 0; n < once.skipped.size(); ++n) {
            EXPECT_EQ(back.skipped[n].file, once.skipped[n].file);
            EXPECT_EQ(back.skipped[n].reason, once.skipped[n].reason);
        }
    }
}

}  // namespace
}  // namespace journal
