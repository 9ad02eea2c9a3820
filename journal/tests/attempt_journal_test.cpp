/*
 * Drives AttemptJournal through whole attempts and reads back what reached the disk. A run goes
 * begin, then graded for each answered question, then finished or cutShort; the lines go to the
 * results folder beside the test, folders_[0], and to the one in the user's data folder,
 * folders_[1], when the first cannot be used. Tests block, remove or replace the first folder or
 * the attempt's file at chosen points of that run, then check which folder has files, what rights
 * they have and how ReadAll joins the parts.
 */
#include "journal/attempt_journal.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "journal/attempt_reader.h"
#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace journal {
namespace {

using testing::FileBytes;
using testing::ReadAll;
using testing::WriteBytes;

class AttemptJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testPath_ = QDir(dir_.path()).filePath(QStringLiteral("Физика 9А.kvt"));
        folders_ = ResultFolders(testPath_);
        // The tests index both folders, so the count is checked before the first use of
        // folders_[1].
        ASSERT_EQ(folders_.size(), 2);
        // This folder is outside dir_ and does not go away with it. It is cleared before and after
        // each test, since files left there would upset the counts of Files(1).
        QDir(folders_[1]).removeRecursively();
    }
    void TearDown() override { QDir(folders_[1]).removeRecursively(); }

    static GradedQuestion Question(int line) {
        return {line, LineDigest(std::to_string(line)), QStringLiteral("1"), QStringLiteral("1"),
                true};
    }

    // A folder that does not exist lists as empty, so a count of 0 does not tell whether the
    // folder was made.
    QStringList Files(int folder) const { return QDir(folders_[folder]).entryList(QDir::Files); }

    QTemporaryDir dir_;
    QString testPath_;
    QStringList folders_;
    const Candidate candidate_{QStringLiteral("ivanov"), QStringLiteral("Иванов Иван Петрович"),
                               QStringLiteral("lab-07")};
};

TEST_F(AttemptJournalTest, WritesOneFileBesideTheTestReadableByAll) {
    // Under this umask a file created with mode 0644 would come out as 0600, since 0644 & ~077 is
    // 0600. Finding 0644 further down shows that the journal sets the rights itself. The umask
    // belongs to the whole process, so it is put back right after begin.
    const mode_t umaskBefore = ::umask(077);
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    ::umask(umaskBefore);
    journal.graded(Question(1));
    journal.graded(Question(3));
    journal.finished(2, 0, QStringLiteral("100%"));

    ASSERT_EQ(Files(0).size(), 1);
    EXPECT_TRUE(Files(1).isEmpty());
    const QString name = Files(0)[0];
    // The name is the start with its offset, the host, the login and the id, such as
    // 2026-12-24T10-15-00+0300_lab-07_ivanov_0123456789abcdef.jsonl. The time has hyphens where
    // ISO has colons, which Windows does not allow in file names.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d[+-]\\d{4}_lab-07_"
                                   "ivanov_[0-9a-f]{16}\\.jsonl$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    const QString path = QDir(folders_[0]).filePath(name);
#ifndef _WIN32
    // Windows gives the folder's rights to its new files; Linux uses modes.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
#endif

    // Four lines, each ended by LF, and the id of the name is the attempt's.
    const QByteArray bytes = FileBytes(path);
    // The header, the two questions and the end.
    EXPECT_EQ(bytes.count('\n'), 4);
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_FALSE(bytes.contains('\r'));

    const auto back = ReadAll(folders_);
    ASSERT_TRUE(back.skipped.empty());
    ASSERT_EQ(back.attempts.size(), 1u);
    const Attempt& attempt = back.attempts[0];
    EXPECT_TRUE(name.contains(attempt.id));
    EXPECT_EQ(attempt.testName, QStringLiteral("Физика 9А.kvt"));
    EXPECT_EQ(attempt.candidate.fullName, candidate_.fullName);
    // The start is taken from the clock while the test runs, so it can be checked only to within a
    // margin.
    EXPECT_LE(qAbs(attempt.start.secsTo(QDateTime::currentDateTime())), 60);
    ASSERT_EQ(attempt.questions.size(), 2u);
    EXPECT_EQ(attempt.questions[1].line, 3);
    EXPECT_EQ(attempt.questions[1].digest, LineDigest("3"));
    EXPECT_EQ(attempt.ending, AttemptEnding::Finished);
    EXPECT_EQ(attempt.right, 2);
    EXPECT_EQ(attempt.share, QStringLiteral("100%"));
}

TEST_F(AttemptJournalTest, EachAttemptHasAFileOfItsOwn) {
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    journal.graded(Question(1));
    journal.cutShort();
    // The same journal object takes a second attempt once the first has ended; it must get a new
    // id, or the reader would join the two files into one attempt.
    journal.begin(testPath_);
    journal.cutShort();
    // Nothing is running: these go nowhere.
    journal.graded(Question(2));
    journal.cutShort();
    EXPECT_EQ(Files(0).size(), 2);
    const auto back = ReadAll(folders_);
    ASSERT_EQ(back.attempts.size(), 2u);
    EXPECT_NE(back.attempts[0].id, back.attempts[1].id);
    for (const Attempt& attempt : back.attempts) {
        EXPECT_EQ(attempt.ending, AttemptEnding::CutShort);
        // One attempt has a question and the other has none; the bound fits both, so the order in
        // which they are read does not matter.
        EXPECT_LE(attempt.questions.size(), 1u);
    }
}

TEST_F(AttemptJournalTest, AFolderThatCannotBeMadeSendsTheAttemptToTheDataFolder) {
    // A file where the folder would be.
    ASSERT_TRUE(WriteBytes(folders_[0], "not a folder"));
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    journal.graded(Question(1));
    journal.finished(1, 0, QStringLiteral("100%"));
    ASSERT_EQ(Files(1).size(), 1);
    const auto back = ReadAll(folders_);
    ASSERT_EQ(back.attempts.size(), 1u);
    EXPECT_EQ(back.attempts[0].questions.size(), 1u);
    EXPECT_EQ(back.attempts[0].ending, AttemptEnding::Finished);
    // The whole attempt is in one file: the first place failed before anything was written, so
    // there is no earlier part to join.
    EXPECT_EQ(back.attempts[0].files.size(), 1);
}

TEST_F(AttemptJournalTest, AFolderThatVanishesMidTestSendsTheRestToTheDataFolder) {
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    journal.graded(Question(1));
    journal.graded(Question(2));
    const QString first = journal.currentFile();
    ASSERT_TRUE(first.startsWith(folders_[0]));
    // Kept aside as the reader would find it, then taken away.
    const QByteArray kept = FileBytes(first);
    ASSERT_TRUE(QDir(folders_[0]).removeRecursively());
    journal.graded(Question(3));
    EXPECT_TRUE(journal.currentFile().startsWith(folders_[1]));
    // The totals are the caller's and are not counted from the questions: all three were graded
    // right here, and 2 and 1 are given.
    journal.finished(2, 1, QStringLiteral("66,66%"));
    // The journal moves on to the data folder and does not make the lost folder again.
    EXPECT_FALSE(QFileInfo::exists(folders_[0]));

    ASSERT_TRUE(QDir().mkpath(folders_[0]));
    ASSERT_TRUE(WriteBytes(first, kept));
    const auto back = ReadAll(folders_);
    ASSERT_TRUE(back.skipped.empty());
    // The two files carry the same id, so they are read as one attempt: two questions from the
    // restored file, then the third question and the end from the second.
    ASSERT_EQ(back.attempts.size(), 1u);
    const Attempt& attempt = back.attempts[0];
    ASSERT_EQ(attempt.questions.size(), 3u);
    EXPECT_EQ(attempt.questions[2].line, 3);
    EXPECT_EQ(attempt.ending, AttemptEnding::Finished);
    EXPECT_EQ(attempt.share, QStringLiteral("66,66%"));
    EXPECT_EQ(attempt.files.size(), 2);
    // The second file begins with a header of part 2.
    EXPECT_TRUE(FileBytes(attempt.files[1]).startsWith("{") &&
                FileBytes(attempt.files[1]).split('\n')[0].contains("\"part\":2"));
}

#ifndef _WIN32

// lstat looks at the entry itself and does not follow a link. The mask leaves the permission bits
// and drops the file type; a failure gives 0, which matches none of the modes expected here.
mode_t ModeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool Symlink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

// What a candidate may plant where the results folder beside the test would
// be: the attempt is not written through it, but into the candidate's own
// data folder, where no one else may read it.
TEST_F(AttemptJournalTest, AResultsFolderThatIsALinkIsNotUsed) {
    QTemporaryDir attacker;
    const QString theirFolder = attacker.filePath(QStringLiteral("box"));
    const QString theirFile = attacker.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QDir().mkpath(theirFolder));
    ASSERT_TRUE(WriteBytes(theirFile, "notes\n"));
    // A folder, an ordinary file, and a name with nothing behind it. The last matters because a
    // check that follows the link finds nothing there, and creating through the link would then
    // make the target.
    const QString planted[] = {theirFolder, theirFile, attacker.filePath(QStringLiteral("none"))};
    for (const QString& target : planted) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(Symlink(target, folders_[0]));
        AttemptJournal journal(candidate_);
        journal.begin(testPath_);
        journal.graded(Question(1));
        journal.finished(1, 0, QStringLiteral("100%"));

        EXPECT_TRUE(QDir(theirFolder).isEmpty());
        EXPECT_EQ(FileBytes(theirFile), "notes\n");
        EXPECT_FALSE(QFileInfo::exists(attacker.filePath(QStringLiteral("none"))));
        ASSERT_EQ(Files(1).size(), 1);
        // In the data folder the rights are the owner's alone, unlike the 0644 of a file beside
        // the test.
        EXPECT_EQ(ModeOf(folders_[1]), 0700u);
        EXPECT_EQ(ModeOf(QDir(folders_[1]).filePath(Files(1)[0])), 0600u);
        const auto back = ReadAll({folders_[1]});
        ASSERT_EQ(back.attempts.size(), 1u);
        EXPECT_EQ(back.attempts[0].questions.size(), 1u);
        EXPECT_EQ(back.attempts[0].ending, AttemptEnding::Finished);

        // Removing a link takes away the link and leaves its target. With both places cleared, the
        // next target can be linked under the same name, and its single file is counted from
        // nothing.
        ASSERT_TRUE(QFile::remove(folders_[0]));
        ASSERT_TRUE(QDir(folders_[1]).removeRecursively());
    }
}

// A candidate who may replace entries of the results folder puts a link to
// his victim's file in place of the attempt's: the next line goes to a part
// of the attempt in the data folder, not into the victim's file.
TEST_F(AttemptJournalTest, AnAttemptFileReplacedByALinkIsNotWrittenThrough) {
    QTemporaryDir victim;
    const QString notes = victim.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteBytes(notes, "notes\n"));
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    journal.graded(Question(1));
    const QString first = journal.currentFile();
    ASSERT_TRUE(first.startsWith(folders_[0]));
    ASSERT_TRUE(QFile::remove(first));
    // The path is the same as before but leads to another file, so the journal has to notice the
    // change before it writes the next line.
    ASSERT_TRUE(Symlink(notes, first));
    journal.graded(Question(2));
    journal.finished(2, 0, QStringLiteral("100%"));

    EXPECT_EQ(FileBytes(notes), "notes\n");
    ASSERT_EQ(Files(1).size(), 1);
    const auto back = ReadAll({folders_[1]});
    ASSERT_EQ(back.attempts.size(), 1u);
    ASSERT_EQ(back.attempts[0].questions.size(), 1u);
    EXPECT_EQ(back.attempts[0].questions[0].line, 2);
    EXPECT_EQ(back.attempts[0].ending, AttemptEnding::Finished);
}

#endif

TEST_F(AttemptJournalTest, NoPlaceAtAllLosesTheLinesQuietly) {
    ASSERT_TRUE(WriteBytes(folders_[0], "not a folder"));
    // WriteBytes needs the parent folder, which may not exist yet in the data location.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folders_[1]).path()));
    ASSERT_TRUE(WriteBytes(folders_[1], "not a folder either"));
    AttemptJournal journal(candidate_);
    journal.begin(testPath_);
    journal.graded(Question(1));
    EXPECT_TRUE(journal.currentFile().isEmpty());
    journal.finished(1, 0, QStringLiteral("100%"));
    // TearDown removes a folder, not a file of that name, so this one has to be deleted here or it
    // would stay in the data location.
    ASSERT_TRUE(QFile::remove(folders_[1]));
}

}  // namespace
}  // namespace journal
