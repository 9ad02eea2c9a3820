// Recovery after a crash: the staging file of an editor that is gone becomes
// a test of its own, and the file of an editor that runs is never touched.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "editor/editor_session.h"
#include "editor/installed_copy.h"
#include "editor/test_support/editor_session_support.h"
#include "editor/test_support/fake_editor_view.h"
#include "tests/test_support/editor_child_driver.h"
#include "tests/test_support/fault_support.h"

namespace examforge::testing {
namespace {

// Each test leaves a staging file that no running editor owns, by killing a child editor or by
// writing the file directly, then starts an editor in this process over the same folders. That
// start does the recovery, so a test reads the staging file's time and path beforehand and looks
// for recovered tests afterwards. The expected name comes from the time, and the questions are
// checked by taking the recovered file as a test. Child editors answer one command at a time,
// which fixes the order of commits, kills and starts.
class RecoveryTest : public SessionTest {
  protected:
    RecoveryTest() { QDir().mkpath(FallbackFolder()); }

    // An editor of this process, as a new start of the program.
    void StartEditor() { Start(Places()); }

    // Both bounds are included, and a later call goes on from the next number, as 1 to 2 and then
    // 3 to 3. A failed ASSERT leaves only this helper, so the calling test runs on to its own
    // checks.
    static void Commit(ChildEditor& editor, int from, int to) {
        for (int n = from; n <= to; ++n)
            ASSERT_EQ(editor.Send("commit " + std::to_string(n)), "committed");
    }

    // The name carries the staging file's modification time to the second, with hyphens in the
    // time because Windows allows no colon in a file name: 04:01:52 becomes 04-01-52.
    static QString ExpectedName(const QDateTime& lastCommit) {
        return QStringLiteral("Восстановлено ") +
               lastCommit.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".kvt");
    }
};

TEST_F(RecoveryTest, AKilledEditorsQuestionsOpenInTheRunnerAsARecoveredTest) {
    QDateTime lastCommit;
    {
        ChildEditor killed(ProgramFolder(), FallbackFolder());
        ASSERT_EQ(killed.StagingPath(), QDir(ProgramFolder()).filePath("ASD.txt"));
        Commit(killed, 1, 3);
        // Read before the new start, which uses this same path for an empty file of its own.
        lastCommit = QFileInfo(killed.StagingPath()).lastModified();
        // A "close" would remove the staging file and leave nothing to recover.
        killed.Kill();
    }
    StartEditor();
    EXPECT_EQ(session->stagingFilePath(), QDir(ProgramFolder()).filePath("ASD.txt"));
    EXPECT_EQ(QFileInfo(session->stagingFilePath()).size(), 0);
    EXPECT_TRUE(view.messages.empty());
    ASSERT_EQ(RecoveredTests(ProgramFolder()), QStringList{ExpectedName(lastCommit)});

    const TakenTest taken = TakeTest(QDir(ProgramFolder()).filePath(ExpectedName(lastCommit)));
    EXPECT_EQ(taken.questions, QuestionsUpTo(3));
    EXPECT_EQ(taken.right, 3);
    EXPECT_EQ(taken.wrong, 0);
}

TEST_F(RecoveryTest, RunningEditorsFilesAreNeverTouchedAndAKilledFallbackFileIsRecovered) {
    // The order matters: the first editor takes ASD.txt in the program's folder, and those started
    // while it runs stage in the fallback folder.
    ChildEditor first(ProgramFolder(), FallbackFolder());
    ChildEditor second(ProgramFolder(), FallbackFolder());
    ChildEditor killed(ProgramFolder(), FallbackFolder());
    const QString firstPath = first.StagingPath();
    const QString secondPath = second.StagingPath();
    ASSERT_EQ(firstPath, QDir(ProgramFolder()).filePath("ASD.txt"));
    ASSERT_EQ(QFileInfo(secondPath).absolutePath(), FallbackFolder());
    Commit(first, 1, 2);
    Commit(second, 1, 1);
    Commit(killed, 1, 2);
    const QDateTime lastCommit = QFileInfo(killed.StagingPath()).lastModified();
    killed.Kill();

    StartEditor();
    EXPECT_NE(session->stagingFilePath(), firstPath);
    EXPECT_NE(session->stagingFilePath(), secondPath);
    // A recovered test appears in the folder where its staging file lay. The program's folder
    // holds only the running first editor's file, so it gains none.
    EXPECT_TRUE(RecoveredTests(ProgramFolder()).isEmpty());
    ASSERT_EQ(RecoveredTests(FallbackFolder()), QStringList{ExpectedName(lastCommit)});
    EXPECT_EQ(TakeTest(QDir(FallbackFolder()).filePath(ExpectedName(lastCommit))).questions,
              QuestionsUpTo(2));

    // The running editors go on with their files as they were.
    Commit(first, 3, 3);
    // The totals below add commits from before and after the start, 2 + 1 and 1 + 1, so a file
    // emptied or moved by the recovery would show up as missing questions.
    Commit(second, 2, 2);
    EXPECT_EQ(TakeTest(firstPath).questions, QuestionsUpTo(3));
    EXPECT_EQ(TakeTest(secondPath).questions, QuestionsUpTo(2));
    EXPECT_EQ(first.Send("close"), "closed");
    EXPECT_EQ(second.Send("close"), "closed");
    EXPECT_FALSE(QFile::exists(firstPath));
    EXPECT_FALSE(QFile::exists(secondPath));
}

// An installed copy keeps its staging file in the user's data folder, and its
// next start looks for a killed editor's file there.
TEST_F(RecoveryTest, AKilledInstalledCopysQuestionsAreRecoveredInTheUserDataFolder) {
    const QString bin = MakeInstalledCopy();
    // The same places go to the child and to the later start; with others the second editor would
    // not look where the first one staged.
    const StagingPlaces installed{StagingProgramFolder(bin), FallbackFolder()};
    QDateTime lastCommit;
    {
        ChildEditor killed(installed.programFolder, installed.fallbackFolder);
        ASSERT_EQ(QFileInfo(killed.StagingPath()).absolutePath(), FallbackFolder());
        Commit(killed, 1, 2);
        lastCommit = QFileInfo(killed.StagingPath()).lastModified();
        killed.Kill();
    }
    Start(installed);
    ASSERT_EQ(RecoveredTests(FallbackFolder()), QStringList{ExpectedName(lastCommit)});
    EXPECT_EQ(TakeTest(QDir(FallbackFolder()).filePath(ExpectedName(lastCommit))).questions,
              QuestionsUpTo(2));
    EXPECT_EQ(QFileInfo(session->stagingFilePath()).absolutePath(), FallbackFolder());
    // Hidden files are listed too, so a lock or staging file left beside the program would be
    // noticed.
    EXPECT_TRUE(QDir(bin).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The last "Далее" commits the question on screen; when its publish fails and
// the editor is then killed, the question is in the recovered test.
TEST_F(RecoveryTest, AKilledEditorAfterAFailedLastPublishKeepsTheLastQuestion) {
    const QString source = dir_.filePath("source.kvt");
    {
        ChildEditor writer(ProgramFolder(), FallbackFolder());
        Commit(writer, 1, 3);
        // Copied before the close, which removes the staging file.
        ASSERT_TRUE(QFile::copy(writer.StagingPath(), source));
        ASSERT_EQ(writer.Send("close"), "closed");
    }
    {
        ChildEditor killed(ProgramFolder(), FallbackFolder());
        ASSERT_EQ(killed.Send("open " + source.toStdString()), "shown Вопрос 1");
        ASSERT_EQ(killed.Send("next 0 none"), "shown Вопрос 2");
        ASSERT_EQ(killed.Send("next 0 none"), "shown Вопрос 3");
        // The target lies in a folder this test never creates, so the publish fails and the child
        // answers "kept". The third question has by then been committed, which the count of three
        // below relies on.
        ASSERT_EQ(killed.Send("next 0 " + dir_.filePath("none/test.kvt").toStdString()), "kept");
        killed.Kill();
    }
    StartEditor();
    const QStringList recovered = RecoveredTests(ProgramFolder());
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(TakeTest(QDir(ProgramFolder()).filePath(recovered.front())).questions,
              QuestionsUpTo(3));
}

struct EmptyAbandonedFile {
    const char* name;
    bool inFallbackFolder;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the
// parameter as raw bytes.
void PrintTo(const EmptyAbandonedFile& value, std::ostream* out) { *out << value.name; }

class EmptyAbandonedFileTest : public RecoveryTest,
                               public ::testing::WithParamInterface<EmptyAbandonedFile> {};

TEST_P(EmptyAbandonedFileTest, LeavesNoRecoveredFile) {
    // Declared outside the inner block so that the holder still runs when the session starts, and
    // the program's folder stays occupied during the recovery.
    std::optional<ChildEditor> holder;
    // A running editor holds the program's folder, so that the killed one
    // stages in the fallback folder.
    if (GetParam().inFallbackFolder) holder.emplace(ProgramFolder(), FallbackFolder());
    QString abandoned;
    {
        ChildEditor killed(ProgramFolder(), FallbackFolder());
        abandoned = killed.StagingPath();
        ASSERT_EQ(QFileInfo(abandoned).absolutePath(),
                  GetParam().inFallbackFolder ? FallbackFolder() : ProgramFolder());
        killed.Kill();
    }
    // Without this the later check that the file is gone could pass for a file that never outlived
    // the kill.
    ASSERT_TRUE(QFile::exists(abandoned));
    StartEditor();
    EXPECT_TRUE(RecoveredTests(ProgramFolder()).isEmpty());
    EXPECT_TRUE(RecoveredTests(FallbackFolder()).isEmpty());
    // With nothing committed there is nothing to recover. In the fallback folder the empty file
    // goes together with its lock; in the program's folder the new session takes over the same
    // path.
    if (GetParam().inFallbackFolder) {
        EXPECT_FALSE(QFile::exists(abandoned));
        EXPECT_FALSE(QFile::exists(abandoned + ".lock"));
    } else {
        EXPECT_EQ(session->stagingFilePath(), abandoned);  // reused
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EmptyAbandonedFileTest,
                         ::testing::Values(EmptyAbandonedFile{"ProgramFolder", false},
                                           EmptyAbandonedFile{"FallbackFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A staging file left by an editor ended without closing, its last commit at
// a known time.
QDateTime LeaveStagingFile(const QString& path, int questions) {
    WriteTestFile(path, ChildQuestionLines(1, questions));
    const QDateTime lastCommit(QDate(2026, 12, 22), QTime(4, 1, 52));
    QFile file(path);
    // ReadWrite keeps the lines just written, where WriteOnly alone would truncate them. The time
    // is set last, since a later write would change it.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(lastCommit, QFileDevice::FileModificationTime));
    return lastCommit;
}

TEST_F(RecoveryTest, ATakenNameGetsTheNextNumber) {
    const QDateTime lastCommit = LeaveStagingFile(QDir(ProgramFolder()).filePath("ASD.txt"), 2);
    const QString taken = QDir(ProgramFolder()).filePath("Восстановлено 2026-12-22 04-01-52.kvt");
    WriteTestFile(taken, {});
    // Ties the literal names in this test to the format in ExpectedName, so that the clash really
    // happens.
    ASSERT_EQ(ExpectedName(lastCommit), QFileInfo(taken).fileName());
    StartEditor();
    EXPECT_EQ(
        RecoveredTests(ProgramFolder()),
        (QStringList{"Восстановлено 2026-12-22 04-01-52 (2).kvt", QFileInfo(taken).fileName()}));
    // The file that had the name first is still empty: the recovered questions went to the "(2)"
    // name and did not overwrite it.
    EXPECT_EQ(FileBytes(taken), QByteArray());
    EXPECT_EQ(TakeTest(QDir(ProgramFolder()).filePath("Восстановлено 2026-12-22 04-01-52 (2).kvt"))
                  .questions,
              QuestionsUpTo(2));
}

// Where the program's folder cannot be written the lines are copied into the
// fallback folder, once however often the editor starts, and the editor
// stages there.
TEST_F(RecoveryTest, AFolderThatCannotBeWrittenKeepsItsLinesInTheFallbackFolder) {
    const QString staging = QDir(ProgramFolder()).filePath("ASD.txt");
    const QDateTime lastCommit = LeaveStagingFile(staging, 3);
    const QByteArray bytes = FileBytes(staging);
    // Frozen only after the staging file is in place, as nothing can be written there afterwards.
    // Where the folder cannot be frozen the test is skipped.
    ImmutableFolder frozen(ProgramFolder());
    if (!frozen.failure().isEmpty()) GTEST_SKIP() << frozen.failure().toStdString();
    // The old file cannot be removed, so the second start meets the same lines again; a second
    // copy would make the list below longer than one name.
    for (int start = 0; start < 2; ++start) {
        StartEditor();
        EXPECT_EQ(QFileInfo(session->stagingFilePath()).absolutePath(), FallbackFolder());
    }
    EXPECT_EQ(RecoveredTests(FallbackFolder()), QStringList{ExpectedName(lastCommit)});
    EXPECT_EQ(TakeTest(QDir(FallbackFolder()).filePath(ExpectedName(lastCommit))).questions,
              QuestionsUpTo(3));
    EXPECT_EQ(FileBytes(staging), bytes);
}

}  // namespace
}  // namespace examforge::testing
