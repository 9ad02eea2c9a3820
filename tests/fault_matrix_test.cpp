// The faults of files and disks that an editor meets, each produced for real:
// a full disk (a file-size limit in an editor process of its own), a target
// folder that goes away, an editor killed while it publishes, a source test
// changed under it, a staging folder that cannot be written or is full. Each
// checks that nothing committed is lost, that no file is left half written
// and that the next attempt stores every question once.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_session.h"
#include "editor/test_support/editor_session_support.h"
#include "tests/test_support/editor_child_driver.h"
#include "tests/test_support/fault_support.h"

namespace examforge::testing {
namespace {

// ---- A full disk at each write of the editor --------------------------------

struct DiskFull {
    const char* name;
    // Brings the editor to the moment of the fault; the source test, if one is
    // used, holds "Вопрос 1" to "Вопрос 3".
    std::vector<std::pair<std::string, std::string>> before;  // command, reply
    // The write that meets the full disk, with its reply, and the room that
    // the file-size limit leaves beyond the size of the staging file: the
    // write stops midway.
    std::string fault;
    std::string faultReply;
    qint64 room;
    // The next attempts once there is room again.
    std::vector<std::pair<std::string, std::string>> retry;
    // The target after the next attempt.
    std::vector<QString> published;
};

void PrintTo(const DiskFull& value, std::ostream* out) { *out << value.name; }

class DiskFullTest : public ::testing::TestWithParam<DiskFull> {
  protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_P(DiskFullTest, LosesNothingWritesNoHalfFileAndTheRetryStoresEachQuestionOnce) {
    const DiskFull& row = GetParam();
    QDir().mkpath(Path("program"));
    QDir().mkpath(Path("tests"));
    const QString target = Path("tests/test.kvt");
    WriteTestFile(target, ChildQuestionLines(100, 101));  // the old test
    const QByteArray oldTarget = FileBytes(target);
    WriteTestFile(Path("source.kvt"), ChildQuestionLines(1, 3));

    ChildEditor editor(Path("program"), Path("data"));
    const QString staging = editor.StagingPath();
    auto expand = [&](std::string command) {
        for (const auto& [word, value] :
             {std::pair<std::string, QString>{"TARGET", target}, {"SOURCE", Path("source.kvt")}}) {
            const auto at = command.find(word);
            if (at != std::string::npos) command.replace(at, word.size(), value.toStdString());
        }
        return command;
    };
    for (const auto& [command, reply] : row.before) ASSERT_EQ(editor.Send(expand(command)), reply);
    const QByteArray committed = FileBytes(staging);

    ASSERT_EQ(editor.Send("limit " + std::to_string(committed.size() + row.room)), "limited");
    EXPECT_EQ(editor.Send(expand(row.fault)), row.faultReply);
    ASSERT_EQ(editor.Send("unlimit"), "unlimited");
    // Nothing lost and nothing half written: the staging file holds the
    // committed lines, whole; the old test is as it was, with nothing beside it.
    EXPECT_EQ(FileBytes(staging), committed);
    EXPECT_EQ(FileBytes(target), oldTarget);
    EXPECT_EQ(QDir(Path("tests")).entryList(QDir::Files | QDir::Hidden), QStringList{"test.kvt"});

    for (const auto& [command, reply] : row.retry) EXPECT_EQ(editor.Send(expand(command)), reply);
    EXPECT_EQ(TakeTest(target).questions, row.published);
}

const std::vector<std::pair<std::string, std::string>> TwoCommitted{{"commit 1", "committed"},
                                                                    {"commit 2", "committed"}};

INSTANTIATE_TEST_SUITE_P(Writes, DiskFullTest,
                         ::testing::Values(DiskFull{"AtACommit",
                                                    TwoCommitted,
                                                    "commit 3",
                                                    "kept",
                                                    10,
                                                    {{"commit 3", "committed"},
                                                     {"finish 4 TARGET", "published"}},
                                                    QuestionsUpTo(4)},
                                           DiskFull{"AtFinish",
                                                    TwoCommitted,
                                                    "finish 3 TARGET",
                                                    "kept",
                                                    -10,
                                                    {{"finish 3 TARGET", "published"}},
                                                    QuestionsUpTo(3)},
                                           DiskFull{"AtTheMenuSave",
                                                    TwoCommitted,
                                                    "save TARGET",
                                                    "done",
                                                    -10,
                                                    {{"save TARGET", "done"}},
                                                    QuestionsUpTo(2)},
                                           DiskFull{"AtThePublishOfTheLastNext",
                                                    {{"open SOURCE", "shown Вопрос 1"},
                                                     {"next 0 TARGET", "shown Вопрос 2"},
                                                     {"next 0 TARGET", "shown Вопрос 3"}},
                                                    "next 0 TARGET",
                                                    "kept",
                                                    -10,
                                                    {{"next 0 TARGET", "published"}},
                                                    QuestionsUpTo(3)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The target folder goes away between choosing it and writing ----------

enum class Publish { Finish, MenuSave, LastNext, SaveWhileEditing };

struct VanishingFolder {
    const char* name;
    Publish publish;
    // Breaks the chosen folder while the dialog is open; the second mends it.
    void (*breakFolder)(const QString& folder);
    void (*mendFolder)(const QString& folder);
};

void PrintTo(const VanishingFolder& value, std::ostream* out) { *out << value.name; }

void RemoveFolder(const QString& folder) { QDir(folder).removeRecursively(); }
void MakeFolderAFile(const QString& folder) {
    QDir(folder).removeRecursively();
    QFile file(folder);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}
void MakeFolderAgain(const QString& folder) {
    QFile::remove(folder);
    QDir().mkpath(folder);
}

class VanishingFolderTest : public SessionTest,
                            public ::testing::WithParamInterface<VanishingFolder> {
  protected:
    void RunPublish() {
        switch (GetParam().publish) {
            case Publish::Finish:
                session->FinishTest();
                break;
            case Publish::MenuSave:
                session->SaveAllButCurrent();
                break;
            case Publish::LastNext:
                session->NextQuestion();
                break;
            case Publish::SaveWhileEditing:
                session->PublishTest();
                break;
        }
    }
};

TEST_P(VanishingFolderTest, FailsQuietlyLosesNothingAndTheRetryStoresEachQuestionOnce) {
    const VanishingFolder& row = GetParam();
    Start(Places());
    std::vector<QString> committed;
    if (row.publish == Publish::Finish || row.publish == Publish::MenuSave) {
        for (int n = 1; n <= 2; ++n) {
            Compose(n, {n});
            session->CommitQuestion();
            committed.push_back(PlainRecord(false, TextsOf(n), QString::number(n)));
        }
        Compose(3, {3});
    } else {
        WriteTestFile(PathOf("source.kvt"), {StoredLine(PlainRecord(false, TextsOf(1), "1")),
                                             StoredLine(PlainRecord(false, TextsOf(2), "2"))});
        Answer({PathOf("source.kvt")});
        session->OpenSourceTest();
        session->NextQuestion();
        committed.push_back(PlainRecord(false, TextsOf(1), "1"));
        // The last "Далее" commits the question on screen before it publishes.
        if (row.publish == Publish::LastNext)
            committed.push_back(PlainRecord(false, TextsOf(2), "2"));
    }
    const QString folder = PathOf("tests");
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath("test.kvt");

    Answer({target});
    view.onDialog = [&] { row.breakFolder(folder); };
    RunPublish();
    view.onDialog = nullptr;
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.reloads, 0);
    EXPECT_FALSE(session->saved());
    EXPECT_EQ(StagingRecords(), committed);
    if (row.publish == Publish::Finish) {
        EXPECT_EQ(Shown(), TextsOf(3));
    }

    row.mendFolder(folder);
    Answer({target});
    RunPublish();
    if (row.publish == Publish::Finish) committed.push_back(PlainRecord(false, TextsOf(3), "3"));
    EXPECT_EQ(RecordsIn(target), committed);
    EXPECT_EQ(view.reloads, row.publish == Publish::MenuSave ? 0 : 1);
    EXPECT_TRUE(view.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, VanishingFolderTest,
    ::testing::Values(VanishingFolder{"FinishIntoARemovedFolder", Publish::Finish, RemoveFolder,
                                      MakeFolderAgain},
                      VanishingFolder{"FinishIntoAFolderMadeAFile", Publish::Finish,
                                      MakeFolderAFile, MakeFolderAgain},
                      VanishingFolder{"MenuSaveIntoARemovedFolder", Publish::MenuSave, RemoveFolder,
                                      MakeFolderAgain},
                      VanishingFolder{"MenuSaveIntoAFolderMadeAFile", Publish::MenuSave,
                                      MakeFolderAFile, MakeFolderAgain},
                      VanishingFolder{"LastNextIntoARemovedFolder", Publish::LastNext, RemoveFolder,
                                      MakeFolderAgain},
                      VanishingFolder{"LastNextIntoAFolderMadeAFile", Publish::LastNext,
                                      MakeFolderAFile, MakeFolderAgain},
                      VanishingFolder{"SaveWhileEditingIntoARemovedFolder",
                                      Publish::SaveWhileEditing, RemoveFolder, MakeFolderAgain},
                      VanishingFolder{"SaveWhileEditingIntoAFolderMadeAFile",
                                      Publish::SaveWhileEditing, MakeFolderAFile, MakeFolderAgain}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The source test changed while it is edited ----------------------------

struct ChangedSource {
    const char* name;
    void (*change)(const QString& source);
    // False when the source's name can no longer take a file: the publish
    // there fails and the next "Далее" publishes under another name.
    bool nameWritable = true;
};

void PrintTo(const ChangedSource& value, std::ostream* out) { *out << value.name; }

class ChangedSourceTest : public SessionTest,
                          public ::testing::WithParamInterface<ChangedSource> {};

// The questions shown are those of the test as it was opened; the edited test
// replaces the source, whatever became of it.
TEST_P(ChangedSourceTest, EditingGoesOnWithTheTestAsOpened) {
    Start(Places());
    const QString source = PathOf("source.kvt");
    std::vector<QString> records;
    std::vector<std::string> lines;
    for (int n = 1; n <= 3; ++n) {
        records.push_back(PlainRecord(false, TextsOf(n), QString::number(n)));
        lines.push_back(StoredLine(records.back()));
    }
    WriteTestFile(source, lines);
    Answer({source});
    session->OpenSourceTest();
    GetParam().change(source);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Shown(), TextsOf(n));
        if (n == 3) Answer({source});
        session->NextQuestion();
    }
    QString target = source;
    if (!GetParam().nameWritable) {
        EXPECT_TRUE(session->awaitingSave());
        EXPECT_EQ(StagingRecords(), records);
        target = PathOf("edited.kvt");
        Answer({target});
        session->NextQuestion();
    }
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.reloads, 1);
    EXPECT_EQ(RecordsIn(target), records);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedSourceTest,
    ::testing::Values(
        ChangedSource{"Truncated",
                      [](const QString& source) {
                          QFile file(source);
                          ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                          ASSERT_TRUE(file.resize(file.size() / 2));
                      }},
        ChangedSource{"Emptied",
                      [](const QString& source) {
                          QFile file(source);
                          ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                      }},
        ChangedSource{
            "ReplacedByAnotherTest",
            [](const QString& source) {
                WriteTestFile(source + ".new", {StoredLine(PlainRecord(true, TextsOf(9), "4"))});
                ASSERT_TRUE(std::rename(source.toLocal8Bit().constData(),
                                        (source + ".gone").toLocal8Bit().constData()) == 0);
                ASSERT_TRUE(QFile::rename(source + ".new", source));
            }},
        ChangedSource{"Removed", [](const QString& source) { ASSERT_TRUE(QFile::remove(source)); }},
        ChangedSource{"MadeAFolder",
                      [](const QString& source) {
                          ASSERT_TRUE(QFile::remove(source));
                          ASSERT_TRUE(QDir().mkdir(source));
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The staging folder cannot be written, or is full, at start ------------

struct UnusableStagingFolder {
    const char* name;
    bool immutable;  // otherwise a full tmpfs
    qint64 room;     // left on the tmpfs
};

void PrintTo(const UnusableStagingFolder& value, std::ostream* out) { *out << value.name; }

class UnusableStagingFolderTest : public SessionTest,
                                  public ::testing::WithParamInterface<UnusableStagingFolder> {};

TEST_P(UnusableStagingFolderTest, TheEditorStagesInTheFallbackFolderAndCommitsWork) {
    std::optional<ImmutableFolder> frozen;
    std::optional<FullFolder> full;
    if (GetParam().immutable) {
        frozen.emplace(ProgramFolder());
        if (!frozen->failure().isEmpty()) GTEST_SKIP() << frozen->failure().toStdString();
    } else {
        full.emplace(ProgramFolder(), GetParam().room);
        if (!full->failure().isEmpty()) GTEST_SKIP() << full->failure().toStdString();
    }
    Start(Places());
    ExpectFreshWindow();
    std::vector<QString> committed;
    for (int n = 1; n <= 3; ++n) {
        Compose(n, {n});
        session->CommitQuestion();
        EXPECT_EQ(Shown(), QuestionTexts{});
        committed.push_back(PlainRecord(false, TextsOf(n), QString::number(n)));
    }
    EXPECT_EQ(QFileInfo(session->stagingFilePath()).absolutePath(), FallbackFolder());
    EXPECT_EQ(StagingRecords(), committed);
    // Nothing of the editor's is left in the program's folder.
    const QStringList left = QDir(ProgramFolder()).entryList(QDir::Files);
    EXPECT_EQ(left, GetParam().immutable ? QStringList{} : QStringList{"filler"});
    Compose(4, {4});
    Answer({PathOf("test.kvt")});
    session->FinishTest();
    committed.push_back(PlainRecord(false, TextsOf(4), "4"));
    EXPECT_EQ(RecordsIn(PathOf("test.kvt")), committed);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.reloads, 1);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableStagingFolderTest,
                         ::testing::Values(UnusableStagingFolder{"NotWritable", true, 0},
                                           UnusableStagingFolder{"Full", false, 0},
                                           // Room for the lock and an empty ASD.txt but not for a
                                           // line: the first commit moves every line to the
                                           // fallback folder.
                                           UnusableStagingFolder{"AlmostFull", false, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The editor killed while it publishes a large test over an old one -----

QByteArray Joined(const std::vector<std::string>& lines) {
    QByteArray bytes;
    for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

TEST(KilledPublishTest, TheTargetIsAlwaysTheOldTestOrTheWholeNewOne) {
    constexpr int Kills = 50;
    constexpr int Committed = 40;
    constexpr int Pad = 30000;  // about 1.2 MB in all
    QTemporaryDir dir;
    const QString target = dir.filePath("tests/test.kvt");
    QDir().mkpath(dir.filePath("tests"));
    const QByteArray oldTest = Joined(ChildQuestionLines(100, 101));
    std::vector<std::string> newLines = ChildQuestionLines(1, Committed, Pad);
    newLines.push_back(ChildQuestionLines(Committed + 1, Committed + 1).front());
    const QByteArray newTest = Joined(newLines);

    // One editor: commits the questions, then "Готово"; the first run, not
    // killed, measures how long the publish takes.
    qint64 publishNs = 0;
    int keptOld = 0;
    int gotNew = 0;
    std::mt19937 random(20261222);
    for (int run = 0; run <= Kills; ++run) {
        const QString program = dir.filePath(QStringLiteral("program%1").arg(run));
        QDir().mkpath(program);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(old.write(oldTest), oldTest.size());
        old.close();

        ChildEditor editor(program, dir.filePath("data"));
        const QString staging = editor.StagingPath();
        for (int n = 1; n <= Committed; ++n) {
            ASSERT_EQ(editor.Send("commit " + std::to_string(n) + " " + std::to_string(Pad)),
                      "committed");
        }
        const std::string finish =
            "finish " + std::to_string(Committed + 1) + " " + target.toStdString();
        if (run == 0) {
            QElapsedTimer timer;
            timer.start();
            ASSERT_EQ(editor.Send(finish), "published");
            publishNs = timer.nsecsElapsed();
            ASSERT_EQ(FileBytes(target), newTest);
            continue;
        }
        // A moment anywhere in the publish, or a little after it.
        std::uniform_int_distribution<qint64> moment(0, publishNs * 3 / 2);
        editor.SendOnly(finish);
        std::this_thread::sleep_for(std::chrono::nanoseconds(moment(random)));
        editor.Kill();

        const QByteArray now = FileBytes(target);
        ASSERT_TRUE(now == oldTest || now == newTest)
            << "run " << run << ": a target of " << now.size() << " bytes";
        if (now == newTest) {
            ++gotNew;
            continue;
        }
        ++keptOld;
        // The old test is still there, and the committed questions are safe in
        // the staging file: the next start keeps them as a recovered test.
        const QByteArray committed = FileBytes(staging);
        EXPECT_EQ(committed, Joined(ChildQuestionLines(1, Committed, Pad)));
        FakeEditorView view;
        EditorSession next(view, {program, dir.filePath("data")});
        next.StartEditor();
        const QStringList recovered = RecoveredTests(program);
        ASSERT_EQ(recovered.size(), 1);
        EXPECT_EQ(FileBytes(QDir(program).filePath(recovered.front())), committed);
    }
    // A publish killed midway leaves its unfinished temporary file beside the
    // target, never in its place.
    const qsizetype leftovers =
        QDir(dir.filePath("tests")).entryList(QDir::Files | QDir::Hidden).size() - 1;
    std::cout << "killed publishes: " << keptOld << " left the old test, " << gotNew
              << " the new one (publish " << publishNs / 1000 << " us); " << leftovers
              << " unfinished temporary files beside the target" << std::endl;
    RecordProperty("KeptOld", keptOld);
    RecordProperty("GotNew", gotNew);
}

}  // namespace
}  // namespace examforge::testing
