// Publishing, the menu save, closing and restarting, and where the staging
// file lives.

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QProcess>

#include "editor/installed_copy.h"
#include "editor/test_support/editor_session_support.h"

namespace examforge::testing {
namespace {

// Compared for equality with the text the session shows, so a changed letter or space in the
// session's question fails the tests that use it.
const QString CloseQuestion =
    QStringLiteral("Вы уверны что хотите выйти? Несохранённые данные будут утеряны.");

// Leaves two questions in the staging file and a third on screen, uncommitted. That difference
// lets a test tell an operation that copies only the staging file from one that adds the question
// on screen.
class PublishTest : public SessionTest {
  protected:
    void SetUp() override {
        Start(Places());
        // Two committed questions, and a third on screen.
        Compose(1, {3}, true);
        session->CommitQuestion();
        Compose(2, {1});
        session->CommitQuestion();
        Compose(3, {4});
        // Path and bytes are read after both commits and serve as the baseline for
        // ExpectUnchanged. Composing the third question does not commit it, so it is not part of
        // these bytes.
        stagingPath = session->stagingFilePath();
        stagingBefore = FileBytes(stagingPath);
    }

    // Nothing changed since SetUp: the staging file, the window, the state.
    void ExpectUnchanged() {
        EXPECT_EQ(FileBytes(stagingPath), stagingBefore);
        EXPECT_EQ(session->stagingFilePath(), stagingPath);
        EXPECT_EQ(Shown(), TextsOf(3));
        // The marks are indexed from 0 and Compose counts answers from 1: answer 4 of the third
        // question is element 3 here.
        EXPECT_EQ(view.optionSelected, (std::array<bool, MarkCount>{false, false, false, true}));
        EXPECT_FALSE(session->saved());
        // Holds only while no restart has happened in the test, so this helper is of no use after
        // a successful publish or a NewTest answered Yes.
        EXPECT_EQ(view.reloads, 0);
        // A test that has already provoked a question has to clear view.messages before it calls
        // this helper.
        EXPECT_TRUE(view.messages.empty());
        EXPECT_TRUE(view.button(ModeButton::Commit));
    }

    // The last argument of PlainRecord names the correct answers by their numbers from 1, matching
    // the marks given to Compose in SetUp: {3} with several answers allowed becomes true and "3",
    // {1} becomes false and "1".
    const std::vector<QString> firstTwo{PlainRecord(true, TextsOf(1), "3"),
                                        PlainRecord(false, TextsOf(2), "1")};
    // The question left on screen by SetUp. It appears in a file only after FinishTest or a
    // further CommitQuestion.
    const QString third = PlainRecord(false, TextsOf(3), "4");
    QString stagingPath;
    QByteArray stagingBefore;
};

// FinishTest takes over the staging lines as they are and adds one stored line for the question on
// screen. The byte comparison pins the line format and its CRLF end, and reading the records back
// shows that all three questions can be loaded again.
TEST_F(PublishTest, FinishWritesTheStagingLinesAndTheLastQuestionThenRestarts) {
    Answer({PathOf("test.kvt")});
    session->FinishTest();
    EXPECT_EQ(FileBytes(PathOf("test.kvt")),
              stagingBefore + QByteArray::fromStdString(StoredLine(third)) + "\r\n");
    EXPECT_EQ(RecordsIn(PathOf("test.kvt")), (std::vector{firstTwo[0], firstTwo[1], third}));
    EXPECT_TRUE(view.messages.empty());  // no close question after a publish
    EXPECT_EQ(view.reloads, 1);
    ExpectFreshWindow();
}

// In contrast to FinishTest, PublishTest leaves out the question on screen: the result equals
// stagingBefore and holds two records, not three.
TEST_F(PublishTest, SaveWhileEditingWritesAnExactCopyOfTheStagingFileThenRestarts) {
    QFile existing(PathOf("test.kvt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The old content has to go completely. Any of it left behind the copied lines would make the
    // byte comparison below fail.
    existing.write("an older, longer test file that is replaced\r\n\r\n\r\n\r\n");
    existing.close();
    Answer({PathOf("test.kvt")});
    session->PublishTest();
    EXPECT_EQ(FileBytes(PathOf("test.kvt")), stagingBefore);
    EXPECT_EQ(RecordsIn(PathOf("test.kvt")), firstTwo);
    EXPECT_EQ(view.reloads, 1);
    ExpectFreshWindow();
}

// NewTest leaves an empty staging file. Copying it to a name that does not exist yet has to
// succeed and create a file of zero bytes, for the menu save and for the publish.
TEST_F(PublishTest, AnEmptyStagingFileGivesAnEmptyTest) {
    view.replies.push_back(MessageReply::Yes);
    session->NewTest();
    ASSERT_EQ(view.reloads, 1);
    // Two names are queued because each of the two operations below opens a dialog of its own.
    Answer({PathOf("menu.kvt"), PathOf("published.kvt")});
    session->SaveAllButCurrent();
    session->PublishTest();
    for (const char* name : {"menu.kvt", "published.kvt"}) {
        EXPECT_TRUE(QFile::exists(PathOf(name))) << name;
        EXPECT_TRUE(FileBytes(PathOf(name)).isEmpty()) << name;
    }
    // The first restart came from NewTest and the second from PublishTest; the menu save adds
    // none.
    EXPECT_EQ(view.reloads, 2);
    EXPECT_EQ(view.messages.size(), 1u);  // the close question of "Создать" alone
}

// The counterpart of the test above: the staging file is empty again, but the target exists. Both
// operations must refuse, name the file in a message and leave its bytes alone.
TEST_F(PublishTest, AnEmptyTestDoesNotReplaceAFileThatIsThere) {
    view.replies.push_back(MessageReply::Yes);
    session->NewTest();
    // Drops the close question asked by NewTest, so that the two messages counted below are the
    // two refusals.
    view.messages.clear();
    QFile existing(PathOf("old.kvt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("whatever was there\r\n");
    existing.close();
    Answer({PathOf("old.kvt"), PathOf("old.kvt")});
    session->SaveAllButCurrent();
    session->PublishTest();
    EXPECT_EQ(FileBytes(PathOf("old.kvt")), "whatever was there\r\n");
    ASSERT_EQ(view.messages.size(), 2u);
    for (const ShownMessage& message : view.messages) {
        EXPECT_EQ(message.text, NoQuestionOver(QStringLiteral("old.kvt")));
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.title, QStringLiteral("Ошибка!"));
    }
    // Still the one restart from NewTest: a refused publish keeps the session running.
    EXPECT_EQ(view.reloads, 1);
    EXPECT_FALSE(session->saved());
}

TEST_F(PublishTest, MenuSavesCopyTheCommittedQuestionsAndTheWorkGoesOn) {
    Answer({PathOf("first.kvt")});
    session->SaveAllButCurrent();
    // Checked straight after the first save, before anything else happens: a menu save neither
    // restarts the window nor commits the question on screen.
    ExpectUnchanged();
    session->CommitQuestion();
    Compose(4, {2}, true);
    Answer({PathOf("second.kvt")});
    session->SaveAllButCurrent();

    EXPECT_EQ(RecordsIn(PathOf("first.kvt")), firstTwo);
    EXPECT_EQ(RecordsIn(PathOf("second.kvt")), (std::vector{firstTwo[0], firstTwo[1], third}));
    // The first save dialog offers no name, the second offers the path saved to before, so the
    // session remembers its last target across menu saves.
    EXPECT_EQ(view.offeredNames, (QStringList{QString(), PathOf("first.kvt")}));
    // The question on screen stays with its marks and goes on to the staging file.
    EXPECT_EQ(Shown(), TextsOf(4));
    // Question 4 was composed with answer 2 ticked, which is element 1 of the array.
    EXPECT_EQ(view.checks, (std::array<int, MarkCount>{0, 1, 0, 0}));
    EXPECT_TRUE(session->multiAnswer());
    EXPECT_FALSE(session->saved());
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(),
              (std::vector{firstTwo[0], firstTwo[1], third, PlainRecord(true, TextsOf(4), "2")}));
}

// No name is queued with Answer, so each dialog ends without a choice. The four operations run on
// one session, and each must leave it fit for the next.
TEST_F(PublishTest, ACancelledDialogChangesNothing) {
    using Operation = void (EditorSession::*)();
    for (const Operation operation :
         {&EditorSession::FinishTest, &EditorSession::PublishTest,
          &EditorSession::SaveAllButCurrent, &EditorSession::OpenSourceTest}) {
        (session.get()->*operation)();
        ExpectUnchanged();
        EXPECT_FALSE(session->editingExisting());
    }
    // Finish, publish and menu save each open one save dialog; opening a source test uses the open
    // dialog.
    EXPECT_EQ(view.saveDialogs, 3);
    EXPECT_EQ(view.openDialogs, 1);
    // Not even an empty target may appear. The listing takes files alone, so subfolders of the
    // test's folder do not disturb it.
    EXPECT_EQ(QDir(PathOf("")).entryList(QDir::Files), QStringList{});
}

// One kind of target that cannot be written. The target is a function because the parameters are
// built before the tests run, while the folder and the staging path belong to the running test.
struct Unwritable {
    const char* name;
    // The target, given the test's folder and the staging file; empty to skip.
    QString (*target)(const QDir& folder, const QString& stagingPath);
};

// GoogleTest finds this overload through the namespace of the type; without it, the parameter
// would be printed as raw bytes.
void PrintTo(const Unwritable& value, std::ostream* out) { *out << value.name; }

class FailedPublishTest : public PublishTest, public ::testing::WithParamInterface<Unwritable> {};

// A failed publish or menu save changes nothing; a retry stores every
// question once.
TEST_P(FailedPublishTest, ChangesNothingAndTheRetryStoresEveryQuestionOnce) {
    // May create files or folders in the test's folder as a side effect, so it is called once and
    // the path is used for all attempts.
    const QString target = GetParam().target(QDir(PathOf("")), stagingPath);
    if (target.isEmpty()) GTEST_SKIP() << "folder permissions do not bind this user";
    using Operation = void (EditorSession::*)();
    // FinishTest is tried twice on purpose. Had a failed attempt stored the question on screen in
    // the staging file, the final publish would hold the third question more than once.
    for (const Operation operation :
         {&EditorSession::SaveAllButCurrent, &EditorSession::PublishTest,
          &EditorSession::FinishTest, &EditorSession::FinishTest}) {
        Answer({target});
        (session.get()->*operation)();
        // This also requires that no message was shown: for these targets the session reports
        // nothing through view.messages.
        ExpectUnchanged();
    }
    // One dialog for each of the four attempts, so a failure does not make the session ask for
    // another name by itself.
    EXPECT_EQ(view.saveDialogs, 4);
    Answer({PathOf("test.kvt")});
    session->FinishTest();
    EXPECT_EQ(RecordsIn(PathOf("test.kvt")), (std::vector{firstTwo[0], firstTwo[1], third}));
    EXPECT_EQ(view.reloads, 1);
}

// Folder modes bind no root; Windows refuses writes through ACLs instead.
QString ReadOnlyFolderTarget(const QDir& folder, const QString&) {
#ifdef _WIN32
    (void)folder;
    return QString();
#else
    // Root may write whatever the folder's mode says, so the case would not fail as expected; the
    // empty path makes the test skip.
    if (geteuid() == 0) return QString();
    folder.mkdir("readonly");
    // Read and execute without write: the folder can be entered, but no file can be created in it.
    QFile::setPermissions(folder.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner);
    return folder.filePath("readonly/test.kvt");
#endif
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores. The last target is the staging file itself, where source and destination of the
// copy are the same file.
INSTANTIATE_TEST_SUITE_P(
    Targets, FailedPublishTest,
    ::testing::Values(Unwritable{"UnderARegularFile",
                                 [](const QDir& folder, const QString&) {
                                     // Opening for writing creates file.txt, so the returned path
                                     // uses a regular file as if it were a folder.
                                     QFile file(folder.filePath("file.txt"));
                                     EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                                     return folder.filePath("file.txt/test.kvt");
                                 }},
                      Unwritable{"InAMissingFolder",
                                 [](const QDir& folder, const QString&) {
                                     return folder.filePath("none/test.kvt");
                                 }},
                      Unwritable{"InAReadOnlyFolder", ReadOnlyFolderTarget},
                      Unwritable{"OverAFolder",
                                 [](const QDir& folder, const QString&) {
                                     // The target name is already taken by a folder, so no file
                                     // can be written under it.
                                     folder.mkdir("folder.kvt");
                                     return folder.filePath("folder.kvt");
                                 }},
                      Unwritable{
                          "OverTheStagingFile",
                          [](const QDir&, const QString& stagingPath) { return stagingPath; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, CloseAnsweredNoChangesNothingAndYesDeletesTheStagingFile) {
    // No reply has been queued, and the view then answers No, so CloseEditor reports that the
    // editor stays open.
    EXPECT_FALSE(session->CloseEditor());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, CloseQuestion);
    EXPECT_EQ(view.messages[0].title, QString());
    EXPECT_EQ(view.messages[0].buttons, MessageButtons::YesNo);
    view.messages.clear();
    ExpectUnchanged();

    session->ExitEditor();  // the window asks CloseEditor, answered No
    EXPECT_FALSE(view.closed);
    view.messages.clear();
    ExpectUnchanged();

    view.replies.push_back(MessageReply::Yes);
    session->ExitEditor();
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(QFile::exists(stagingPath));
    // Hidden entries are listed too, so that a lock file left beside the staging file would be
    // noticed as well.
    EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_TRUE(session->CloseEditor());  // closed already: asks nothing more
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(PublishTest, NewTestAnsweredNoChangesNothingAndYesStartsAfresh) {
    session->NewTest();
    view.messages.clear();
    ExpectUnchanged();

    // The source question allows several answers, so the restart has more to undo than texts: the
    // editing mode, the answer mode and the opened test.
    WriteTestFile(PathOf("source.kvt"), {StoredLine(PlainRecord(true, TextsOf(5), "12"))});
    Answer({PathOf("source.kvt")});
    session->OpenSourceTest();
    ASSERT_TRUE(session->multiAnswer());
    view.replies.push_back(MessageReply::Yes);
    session->NewTest();
    EXPECT_EQ(view.reloads, 1);
    ExpectFreshWindow();
    EXPECT_EQ(session->stagingFilePath(), stagingPath);
    // The one dialog so far was for opening the source test; NewTest asks for no file.
    EXPECT_EQ(view.offeredNames.size(), 1);
    // The source test went with the old session: "Далее" finds none.
    Compose(6, {1});
    Answer({PathOf("test.kvt")});
    // With no source question to go on to, NextQuestion ends the test. The file holds question 6
    // alone: the two questions committed before the restart and the source question are gone.
    session->NextQuestion();
    EXPECT_EQ(RecordsIn(PathOf("test.kvt")), std::vector{PlainRecord(false, TextsOf(6), "1")});
}

// Destroying the session without CloseEditor stands for a program that simply ends. The staged
// lines stay on disk, but only until the next session takes the same file and starts it empty.
TEST_F(PublishTest, AnEditorEndedWithoutClosingKeepsItsStagingFileAndFreesItsName) {
    session.reset();
    EXPECT_EQ(FileBytes(stagingPath), stagingBefore);
    Start(Places());
    EXPECT_EQ(session->stagingFilePath(), stagingPath);
    EXPECT_TRUE(StagingRecords().empty());
}

#ifndef _WIN32
// A commit whose line cannot be written completely (here the file size limit
// stops it midway) leaves no part of it and keeps the question on screen.
TEST_F(PublishTest, ACommitThatCannotBeWrittenLeavesNoPartOfItsLine) {
    // The limit holds for the whole process, so it is kept in force for the single commit and
    // taken back before any check.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full = limit;
    // Allows ten bytes beyond the present size. With 200 bytes staged, for example, the file could
    // grow to 210, so a longer line breaks off after its tenth byte.
    limit.rlim_cur = static_cast<rlim_t>(stagingBefore.size() + 10);
    // The default action of SIGXFSZ ends the process. While it is ignored, the write returns an
    // error that the session can handle.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    session->CommitQuestion();
    // Only the soft limit was lowered, so an ordinary user may raise it again. This comes before
    // the handler is restored, so that no write can meet the limit with the default action in
    // place.
    setrlimit(RLIMIT_FSIZE, &full);
    signal(SIGXFSZ, oldHandler);
    ExpectUnchanged();

    // The same question can be committed once the limit is gone, and its record stands in the file
    // exactly once.
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(), (std::vector{firstTwo[0], firstTwo[1], third}));
}

#endif

// Leaves the lock of a staging file as an editor that crashed leaves it: a
// process of this program takes it and ends without letting it go.
void LeaveStaleLock(const QString& lockPath) {
    // Runs this test program with two arguments, which main takes as the request to lock the given
    // path. It ends through _Exit, which skips the QLockFile destructor, so the lock file stays.
    // execute waits for the process, so its owner is gone afterwards.
    ASSERT_EQ(QProcess::execute(QCoreApplication::applicationFilePath(),
                                {QString::fromLatin1(LeaveLockOption), lockPath}),
              0);
    // Without the file, a test would pass with no stale lock at all. A failed ASSERT here leaves
    // only this helper; the calling test runs on, marked as failed.
    ASSERT_TRUE(QFile::exists(lockPath));
}

// Does not start a session in SetUp, because the tests first have to prepare the folders or locks
// that decide where the staging file goes.
class StagingPlaceTest : public SessionTest {
  protected:
    QString ProgramStagingPath() const { return QDir(ProgramFolder()).filePath("ASD.txt"); }
};

TEST_F(StagingPlaceTest, TwoEditorsOfOneFolderKeepApartAndNeitherRemovesTheOther) {
    Start(Places());
    FakeEditorView secondView;
    // Both sessions get the same two folders. The first holds the name in the program folder, so
    // the second has to move to the fallback folder.
    EditorSession second(secondView, Places(), std::make_unique<FedRandom>());
    second.StartEditor();
    ASSERT_EQ(session->stagingFilePath(), ProgramStagingPath());
    ASSERT_FALSE(second.stagingFilePath().isEmpty());
    EXPECT_NE(second.stagingFilePath(), session->stagingFilePath());
    EXPECT_EQ(QFileInfo(second.stagingFilePath()).absolutePath(), FallbackFolder());

    Compose(1, {1});
    session->CommitQuestion();
    // The second view is filled by hand, because Compose works on the fixture's own session.
    // MarkAnswer counts from 1, so 2 gives the record "2".
    for (int box = 0; box < BoxCount; ++box) secondView.setText(box, TextsOf(2)[box]);
    second.MarkAnswer(2);
    second.CommitQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "1")});
    EXPECT_EQ(RecordsIn(second.stagingFilePath()),
              std::vector{PlainRecord(false, TextsOf(2), "2")});

    secondView.replies.push_back(MessageReply::Yes);
    const QString secondPath = second.stagingFilePath();
    EXPECT_TRUE(second.CloseEditor());
    EXPECT_FALSE(QFile::exists(secondPath));
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "1")});

    // A restart of the first editor keeps its place.
    view.replies.push_back(MessageReply::Yes);
    session->NewTest();
    EXPECT_EQ(session->stagingFilePath(), ProgramStagingPath());
}

TEST_F(StagingPlaceTest, ALockLeftByACrashedEditorDoesNotBlockTheNext) {
    // The lock file's name is the staging path with ".lock" added. Its owner no longer runs, so
    // the next editor may take the lock and need not fall back.
    LeaveStaleLock(ProgramStagingPath() + ".lock");
    Start(Places());
    EXPECT_EQ(session->stagingFilePath(), ProgramStagingPath());
    ExpectFreshWindow();
}

// One way to make the program folder useless for staging; prepare has to run before Start, which
// chooses the place.
struct UnusableProgramFolder {
    const char* name;
    void (*prepare)(const QString& programFolder);
};

void PrintTo(const UnusableProgramFolder& value, std::ostream* out) { *out << value.name; }

class UnusableProgramFolderTest : public StagingPlaceTest,
                                  public ::testing::WithParamInterface<UnusableProgramFolder> {};

TEST_P(UnusableProgramFolderTest, TheStagingFileGoesToTheFallbackFolder) {
    GetParam().prepare(ProgramFolder());
    Start(Places());
    ExpectFreshWindow();
    EXPECT_EQ(QFileInfo(session->stagingFilePath()).absolutePath(), FallbackFolder());
    Compose(1, {1});
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "1")});
    view.replies.push_back(MessageReply::Yes);
    const QString path = session->stagingFilePath();
    EXPECT_TRUE(session->CloseEditor());
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableProgramFolderTest,
    ::testing::Values(
        UnusableProgramFolder{"StagingNameIsAFolder",
                              [](const QString& folder) { QDir(folder).mkdir("ASD.txt"); }},
        UnusableProgramFolder{"FolderIsARegularFile",
                              [](const QString& folder) {
                                  // The folder has to go first, so that a regular file can take
                                  // its very path.
                                  QDir(folder).removeRecursively();
                                  QFile file(folder);
                                  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                              }},
        UnusableProgramFolder{"NoFolder",
                              [](const QString& folder) { QDir(folder).removeRecursively(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StagingPlaceTest, WithNoWritablePlaceTheEditorStillStartsAndKeepsTheQuestion) {
    QFile file(PathOf("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both places lie below a regular file, so neither folder can be created and the session runs
    // without a staging file, shown by an empty path.
    Start({PathOf("file.txt/program"), PathOf("file.txt/data")});
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.button(ModeButton::Commit));
    EXPECT_TRUE(session->stagingFilePath().isEmpty());
    Compose(1, {2});
    session->CommitQuestion();
    // The commit has nowhere to write, so the question stays on screen with answer 2 selected
    // (element 1), and no message appears.
    EXPECT_EQ(Shown(), TextsOf(1));
    EXPECT_TRUE(view.optionSelected[1]);
    EXPECT_TRUE(view.messages.empty());
}

// Where ASD.txt goes, by the folder the editor runs from, writable in every case.
enum class ProgramFolderKind { InstalledCopy, PortableCopy, BinOfAPrefixWithoutTheEditor };

// Indexes the table with the enumerator's value, so the names must stand in the order of the enum.
std::string NameOf(ProgramFolderKind kind) {
    static const char* const names[] = {"InstalledCopy", "PortableCopy",
                                        "BinOfAPrefixWithoutTheEditor"};
    return names[static_cast<int>(kind)];
}

void PrintTo(ProgramFolderKind kind, std::ostream* out) { *out << NameOf(kind); }

class ProgramFolderKindTest : public StagingPlaceTest,
                              public ::testing::WithParamInterface<ProgramFolderKind> {
  protected:
    QString MakeFolder() const {
        switch (GetParam()) {
            case ProgramFolderKind::InstalledCopy:
                return MakeInstalledCopy();
            case ProgramFolderKind::PortableCopy:
                EXPECT_TRUE(QDir().mkpath(PathOf("stick/examforge")));
                return PathOf("stick/examforge");
            case ProgramFolderKind::BinOfAPrefixWithoutTheEditor: {
                const QString bin = MakeInstalledCopy();
                // The same folder as in the installed case, less this one entry. That alone makes
                // it count as a copy that is not installed.
                EXPECT_TRUE(QFile::remove(QDir(bin).filePath(EXAMFORGE_INSTALLED_ENTRY)));
                return bin;
            }
        }
        return QString();
    }
};

TEST_P(ProgramFolderKindTest, OnlyAnInstalledCopyKeepsNoFileBesideItself) {
    const bool installed = GetParam() == ProgramFolderKind::InstalledCopy;
    const QString folder = MakeFolder();
    // If the folder were not writable, the fallback would be chosen for that reason, and the
    // installed case would prove nothing.
    ASSERT_TRUE(QFileInfo(folder).isWritable());
    EXPECT_EQ(IsInstalledCopyFolder(folder), installed);
    Start({StagingProgramFolder(folder), FallbackFolder()});
    Compose(1, {1});
    session->CommitQuestion();
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "1")});
    EXPECT_EQ(QFileInfo(session->stagingFilePath()).absolutePath(),
              installed ? FallbackFolder() : folder);
    const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The listing is printed on failure, to show what lies beside the program instead.
    EXPECT_EQ(beside.contains("ASD.txt"), !installed) << beside.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, ProgramFolderKindTest,
                         ::testing::Values(ProgramFolderKind::InstalledCopy,
                                           ProgramFolderKind::PortableCopy,
                                           ProgramFolderKind::BinOfAPrefixWithoutTheEditor),
                         [](const auto& info) { return NameOf(info.param); });

TEST(StagingPlacesTest, ForThisProgramAreTheProgramFolderAndTheUserDataLocation) {
    const StagingPlaces places = StagingPlaces::ForThisProgram();
    EXPECT_EQ(places.programFolder, QCoreApplication::applicationDirPath());
    // The user's data location ends with the application name, so this depends on main having set
    // the name before the tests run.
    EXPECT_TRUE(places.fallbackFolder.endsWith(QCoreApplication::applicationName()))
        << places.fallbackFolder.toStdString();
}

}  // namespace
}  // namespace examforge::testing
