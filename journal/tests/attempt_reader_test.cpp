/*
 * Writes attempt files into temporary folders with the journal's own line functions, reads them
 * back through ReadAll, and checks the two lists it returns: attempts and skipped files. A torn
 * end is tolerated silently, damaged or foreign content makes the whole file a skipped one with a
 * reason, and parts that share an id are joined only under strict conditions. The fixture's
 * helpers build valid content, which single tests then cut, alter or place elsewhere. Most checks
 * of a list's size are assertions that stop the test, because the lines after them index into that
 * list.
 */
#include "journal/attempt_reader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#endif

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

// Gives each test its own temporary directory, removed afterwards, so files of one test are never
// seen by another. The static helpers produce bytes only; writing them is left to the tests.
class AttemptReader : public ::testing::Test {
  protected:
    // Creates the folder with any missing parents and returns its full path. An existing folder is
    // fine too, so a test may ask for the same name twice, as SameIdFiles does when both files go
    // into a.results.
    QString Folder(const QString& name) {
        QDir(dir_.path()).mkpath(name);
        return QDir(dir_.path()).filePath(name);
    }

    // Login, full name, host and test name are the same for every header, so two headers differ
    // only in id, part and start unless a test changes a field afterwards.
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

    // The digest depends on the line number alone, so a question written twice for one line
    // carries the same digest. The two answers are equal exactly when right is true, which keeps
    // the record consistent.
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
    // One moment for all closing lines of a test.
    const QDateTime time_ = QDateTime::currentDateTime();
};

TEST(LineDigest, IsTheLowerHexSha256OfTheStoredLine) {
    EXPECT_EQ(LineDigest("abc"),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. The hexadecimal form has 64 digits for input of any length.
    EXPECT_EQ(LineDigest(std::string_view("\0+", 2)).size(), 64);
}

TEST_F(AttemptReader, ReadsAWholeAttemptWithItsOwner) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QString path = QDir(folder).filePath(QStringLiteral("one.jsonl"));
    ASSERT_TRUE(WriteBytes(
        path,
        Lines(Header(QStringLiteral("id1"), 1, QStringLiteral("2026-12-24T10:15:00+03:00")), 1, 3) +
            FinishedLine(1, 2, QStringLiteral("33,33%"), time_)));
    // The second folder exists but is empty, and must add neither an attempt nor a failure.
    const auto back = ReadAll({folder, Folder(QStringLiteral("empty.results"))});
    ASSERT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 1u);
    const Attempt& attempt = back.attempts[0];
    EXPECT_EQ(attempt.id, QStringLiteral("id1"));
    EXPECT_EQ(attempt.testName, QStringLiteral("Физика 9А.kvt"));
    EXPECT_EQ(attempt.candidate.fullName, QStringLiteral("Иванов Иван"));
    // The offset is in seconds, 10800 here. It shows that the start keeps the zone written in the
    // header instead of being turned into UTC or the reader's local time.
    EXPECT_EQ(attempt.start.offsetFromUtc(), 3 * 3600);
    ASSERT_EQ(attempt.questions.size(), 3u);
    EXPECT_EQ(attempt.questions[1].line, 2);
    EXPECT_TRUE(attempt.questions[1].right);
    EXPECT_EQ(attempt.questions[1].digest, LineDigest("line 2"));
    EXPECT_EQ(attempt.ending, AttemptEnding::Finished);
    EXPECT_EQ(attempt.share, QStringLiteral("33,33%"));
    EXPECT_EQ(attempt.files, QStringList{path});
    // Owners run parallel to files, one for each, and come from the file system rather than from
    // the login in the header.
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
        // Without a closing line the attempt stays open, but its two whole questions are kept.
        EXPECT_EQ(back.attempts[0].ending, AttemptEnding::Open);
    }
}

TEST_F(AttemptReader, AFileCutOffBeforeItsHeaderWasWholeHoldsNoAttempt) {
    const QString folder = Folder(QStringLiteral("a.results"));
    const QByteArray header =
        HeaderLine(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")));
    ASSERT_TRUE(header.startsWith(HeaderStart));
    // Cut 0 is an empty file, and the last cut lacks only the LF. None of them is reported, unlike
    // no-line-break.jsonl in the next test, so the reader has to tell the beginning of a header
    // from other text that also lacks a line break.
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
    // Only the version differs from a good header, so nothing else can be the cause of the
    // refusal.
    QByteArray later = header;
    later.replace("\"version\":1", "\"version\":2");
    AttemptHeader badMark = Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z"));
    badMark.mark = QStringLiteral("отлично");  // the server gives "5" to "2"
    const std::pair<const char*, QByteArray> files[] = {
        {"foreign.jsonl", "0Вопрос*Да*Нет*Не знаю*Может быть*1*\r\n"},
        {"no-line-break.jsonl", "{\"format\":\"other\"}"},
        {"later.jsonl", later + Question(1, true)},
        {"bad-mark.jsonl", HeaderLine(badMark) + Question(1, true) + CutShortLine(time_)},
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
    // Resizing extends the file to 65 MiB, 68,157,440 bytes, without writing them all out here.
    // The start is a valid header, so only the size speaks against the file.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(header) == header.size() &&
                huge.resize(qint64{65} << 20));
    // Closing also flushes the buffered header before the reader opens the file.
    huge.close();
    // Files of other names, hidden ones too, are not attempts and are left
    // alone.
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath(QStringLiteral("notes.txt")), "x"));
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath(QStringLiteral(".hidden.jsonl")), "x"));
    // What anyone may plant in a drop box is named, not read: a folder, and
    // on Linux a FIFO (which would hang the reader) and a name that is not
    // UTF-8. Links are the test after this one's.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.jsonl")));
    // Starts with the entries that are not in the table above, since their number depends on the
    // platform.
    QStringList expected = {QStringLiteral("folder.jsonl: это не обычный файл")};
#ifndef _WIN32
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("fifo.jsonl"))), 0600), 0);
    const QByteArray notUtf8 = QFile::encodeName(folder) + "/\xff\xc3.jsonl";
    // The bytes 0xFF 0xC3 are not valid UTF-8, so a QString could not carry this name faithfully.
    // The file is written under a plain name first and then renamed with the raw bytes.
    ASSERT_TRUE(WriteBytes(QFile::decodeName(QFile::encodeName(folder) + "/x"), header));
    ASSERT_EQ(::rename(QFile::encodeName(QDir(folder).filePath(QStringLiteral("x"))), notUtf8), 0);
    expected += {QStringLiteral("fifo.jsonl: это не обычный файл"),
                 QStringLiteral("\\xFF\\xC3.jsonl: имя файла не в кодировке UTF-8")};
#endif

    const auto back = ReadAll({folder});
    EXPECT_TRUE(back.attempts.empty());
    // Has to come before the remaining reasons are appended below, because expected still holds
    // only the extra entries here. The sum is 9 files from the table, 1 for the huge file and 1
    // extra entry, or 3 where the FIFO and the odd name exist: 11 or 13.
    ASSERT_EQ(back.skipped.size(), std::size(files) + 1 + expected.size());
    QStringList reasons;
    for (const ReadFailure& failure : back.skipped) {
        EXPECT_FALSE(failure.reason.isEmpty());
        EXPECT_TRUE(failure.reason.contains(QRegularExpression(QStringLiteral("[а-я]"))))
            << failure.reason.toStdString();
        // The temporary folder's path differs from run to run, so only the file name is compared.
        reasons.append(QFileInfo(failure.file).fileName() + QStringLiteral(": ") + failure.reason);
    }
    expected += {
        QStringLiteral("after-end.jsonl: строка 3 повреждена"),
        QStringLiteral("backwards.jsonl: строка 3 повреждена"),
        QStringLiteral("bad-mark.jsonl: строка 1 повреждена"),
        QStringLiteral("binary.jsonl: это не файл попытки"),
        QStringLiteral("damaged.jsonl: строка 3 повреждена"),
        QStringLiteral("foreign.jsonl: это не файл попытки"),
        QStringLiteral("huge.jsonl: файл слишком велик"),
        QStringLiteral("later.jsonl: файл попытки более новой версии программы"),
        QStringLiteral("long-line.jsonl: строка 2 слишком длинна"),
        QStringLiteral("no-line-break.jsonl: это не файл попытки"),
    };
    // Both lists are sorted, so the test does not depend on the order in which files are reported.
    reasons.sort();
    expected.sort();
    EXPECT_EQ(reasons, expected);
#ifndef _WIN32
    ASSERT_EQ(::unlink(notUtf8), 0);  // QTemporaryDir cannot name it
#endif
}

// A link is named and not read, even to an attempt: in a drop box anyone may
// add one, leading the reader to any file.
TEST_F(AttemptReader, ALinkToAnAttemptIsNamedAndNotRead) {
    const QString folder = Folder(QStringLiteral("a.results"));
    // The target is a valid attempt in a folder that is not passed to the reader, so it could turn
    // up in the result only by way of the link.
    const QString attempt =
        QDir(Folder(QStringLiteral("elsewhere"))).filePath(QStringLiteral("a.jsonl"));
    ASSERT_TRUE(WriteBytes(
        attempt,
        Lines(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")), 1, 2)));
    const QString noLink =
        testing::MakeSymbolicLink(attempt, QDir(folder).filePath(QStringLiteral("link.jsonl")));
    // The helper returns the reason when no link could be made, for example for want of rights on
    // Windows. The test is then skipped rather than failed.
    if (!noLink.isEmpty()) GTEST_SKIP() << noLink.toStdString();
    const auto back = ReadAll({folder});
    EXPECT_TRUE(back.attempts.empty());
    ASSERT_EQ(back.skipped.size(), 1u);
    EXPECT_EQ(QFileInfo(back.skipped[0].file).fileName(), QStringLiteral("link.jsonl"));
    EXPECT_EQ(back.skipped[0].reason, QStringLiteral("это ссылка, а не файл попытки"));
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
    // It comes first although its folder was named second, because it started at 09:00 and the
    // joined one at 10:15.
    EXPECT_EQ(back.attempts[0].id, QStringLiteral("other"));
    const Attempt& joined = back.attempts[1];
    EXPECT_EQ(joined.id, QStringLiteral("joined"));
    std::vector<std::int64_t> lines;
    for (const GradedQuestion& question : joined.questions) lines.push_back(question.line);
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(joined.ending, AttemptEnding::Finished);
    // The file of part 1 comes before that of part 2.
    EXPECT_EQ(joined.files, (QStringList{QDir(beside).filePath(QStringLiteral("x.jsonl")),
                                         QDir(fallback).filePath(QStringLiteral("x.jsonl"))}));
    EXPECT_EQ(joined.fileOwners.size(), 2);
}

// Two files that claim one id: the parts of one attempt only as the journal
// writes them, else two attempts, each naming the other file.
struct SameIdCase {
    // Also becomes the name of the test, so it must be unique and hold only letters, digits and
    // spaces.
    const char* what;
    const char* secondFolder;  // the first file is a.results/x.jsonl, part 1, lines 1 to 3
    const char* secondName;
    // This and the login go into the second file's header; both are unused when that file is a
    // byte copy of the first.
    int secondPart;
    const char* secondLogin;
    int secondFirstLine;  // its lines, to 5; 1: the first file's lines again
    bool joined;
};

// Adds the case parameter to the fixture, so the helpers and the temporary directory stay
// available.
class SameIdFiles : public AttemptReader, public ::testing::WithParamInterface<SameIdCase> {};

TEST_P(SameIdFiles, AreJoinedOnlyWhenTheyArePartsOfOneAttempt) {
    const SameIdCase& given = GetParam();
    const QString start = QStringLiteral("2026-12-24T10:15:00+03:00");
    const QString first =
        QDir(Folder(QStringLiteral("a.results"))).filePath(QStringLiteral("x.jsonl"));
    ASSERT_TRUE(WriteBytes(first, Lines(Header(QStringLiteral("id"), 1, start), 1, 3)));
    AttemptHeader header = Header(QStringLiteral("id"), given.secondPart, start);
    header.candidate.login = QString::fromLatin1(given.secondLogin);
    const QString second = QDir(Folder(QString::fromLatin1(given.secondFolder)))
                               .filePath(QString::fromLatin1(given.secondName));
    // A copy is taken from the bytes on disk, so that the two files are truly identical; otherwise
    // the second gets its own header and the lines up to 5.
    ASSERT_TRUE(WriteBytes(second, given.secondFirstLine == 1
                                       ? FileBytes(first)
                                       : Lines(header, given.secondFirstLine, 5)));

    // Both folders are named in every case. When the second file lies in a.results too, b.results
    // does not exist and adds nothing.
    const auto back = ReadAll(
        {dir_.filePath(QStringLiteral("a.results")), dir_.filePath(QStringLiteral("b.results"))});
    ASSERT_TRUE(back.skipped.empty());
    if (given.joined) {
        ASSERT_EQ(back.attempts.size(), 1u);
        EXPECT_TRUE(back.attempts[0].sameIdFiles.isEmpty());
        // An identical copy is not listed as a second file, while a real next part is.
        EXPECT_EQ(back.attempts[0].files.size(), given.secondFirstLine == 1 ? 1 : 2);
        return;
    }
    ASSERT_EQ(back.attempts.size(), 2u);
    for (const Attempt& attempt : back.attempts) {
        ASSERT_EQ(attempt.files.size(), 1);
        // Holds whichever of the two attempts comes first: each has one file of its own and names
        // the other's.
        EXPECT_EQ(attempt.sameIdFiles, QStringList{attempt.files[0] == first ? second : first});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameIdFiles,
    ::testing::Values(
        SameIdCase{"the next part in the other folder", "b.results", "x.jsonl", 2, "ivanov", 3,
                   true},
        SameIdCase{"a copy of the same file", "b.results", "x.jsonl", 1, "ivanov", 1, true},
        SameIdCase{"the same part again", "b.results", "x.jsonl", 1, "ivanov", 4, false},
        SameIdCase{"another file name", "b.results", "y.jsonl", 2, "ivanov", 4, false},
        SameIdCase{"another login", "b.results", "x.jsonl", 2, "petrov", 4, false},
        SameIdCase{"the same folder", "a.results", "y.jsonl", 2, "ivanov", 4, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in such names, so "another
        // login" becomes "another_login".
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

TEST_F(AttemptReader, AFolderNamedTwiceIsReadOnce) {
    const QString folder = Folder(QStringLiteral("a.results"));
    ASSERT_TRUE(WriteBytes(
        QDir(folder).filePath(QStringLiteral("x.jsonl")),
        Lines(Header(QStringLiteral("id"), 1, QStringLiteral("2026-12-24T10:15:00Z")), 1, 1)));
    // The two paths differ as text, but the second leads through ".." back to the same folder, so
    // comparing the strings as given would not reveal the repeat.
    EXPECT_EQ(ReadAll({folder, folder + QStringLiteral("/../a.results")}).attempts[0].files.size(),
              1);
}

}  // namespace
}  // namespace journal
