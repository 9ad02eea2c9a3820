// A folder held open: nothing in it is reached through a link, and only
// regular files are opened.
#include "qtcommon/platform/folder_handle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "qtcommon/platform/tests/file_test.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace examforge {
namespace {

// Checks that a FolderHandle reaches just the named entry of the folder it holds, and refuses
// paths, links and whatever is not a regular file. The tests open a handle on the fixture's
// temporary folder, act through it, and often confirm the effect by path with plain Qt or POSIX
// calls. Descriptors that are read or written pass into a QFile by release(), and AutoCloseHandle
// makes that QFile close them. The tests of modes, of names that are not UTF-8 and of planted
// links and fifos are for POSIX only.
class FolderHandleTest : public PlatformFileTest {
  protected:
    // Takes the descriptor over, so the caller has to move it in and cannot use it afterwards. The
    // marker text keeps a failed opening apart from an empty file.
    static QByteArray ReadAll(FileDescriptor descriptor) {
        QFile file;
        if (!file.open(descriptor.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            return "<unopened>";
        }
        return file.readAll();
    }

    FolderHandle Folder() const { return FolderHandle::Open(dir_.path()); }
};

TEST_F(FolderHandleTest, MakesAppendsAndReadsAFileInIt) {
    const FolderHandle folder = Folder();
    ASSERT_TRUE(folder.isValid());
    const QByteArray name = QStringLiteral("попытка.jsonl").toUtf8();
    {
        // The inner scope closes this descriptor before the file is opened again by name.
        FileDescriptor made = folder.MakeFile(name, 0644);
        ASSERT_TRUE(made.isValid());
    }
    EXPECT_FALSE(folder.MakeFile(name, 0644).isValid()) << "never over a file";
    // Each line goes through an opening of its own. Both are four bytes long, so an opening that
    // wrote from the start would leave only "two\n" and not both lines.
    for (const QByteArray& line : {QByteArray("one\n"), QByteArray("two\n")}) {
        QFile file;
        ASSERT_TRUE(file.open(folder.OpenForAppending(name).release(), QIODevice::WriteOnly,
                              QFileDevice::AutoCloseHandle));
        ASSERT_EQ(file.write(line), line.size());
    }
    EXPECT_TRUE(folder.Sync());
    OpenedEntry read = folder.OpenForReading(name);
    EXPECT_EQ(read.refusal, EntryRefusal::None);
    EXPECT_EQ(ReadAll(std::move(read.file)), "one\ntwo\n");
    EXPECT_EQ(Read(PathOf(QStringLiteral("попытка.jsonl"))), "one\ntwo\n");
}

TEST_F(FolderHandleTest, TwoOpeningsOfOneFileHaveOneIdentity) {
    Write(PathOf(QStringLiteral("a")), "a");
    Write(PathOf(QStringLiteral("b")), "b");
    const FolderHandle folder = Folder();
    const OpenedEntry a = folder.OpenForReading("a");
    const OpenedEntry again = folder.OpenForReading("a");
    const OpenedEntry b = folder.OpenForReading("b");
    const auto identity = IdentityOf(a.file.get());
    // Needed before the comparisons: two empty optionals are equal, so the next check would pass
    // even if no file had been identified.
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(IdentityOf(again.file.get()), identity);
    EXPECT_NE(IdentityOf(b.file.get()), identity);
}

TEST_F(FolderHandleTest, AnOpeningTellsTheFilesStamp) {
    Write(PathOf(QStringLiteral("a")), "abc");
    const FolderHandle folder = Folder();
    const OpenedEntry first = folder.OpenForReading("a");
    ASSERT_EQ(first.refusal, EntryRefusal::None);
    EXPECT_EQ(first.stamp.identity, IdentityOf(first.file.get()));
    EXPECT_EQ(first.stamp.size, 3);
    EXPECT_EQ(folder.OpenForReading("a").stamp, first.stamp);

    // Writing again truncates the same file in place, so its identity stays while its size goes
    // from 3 to 6.
    Write(PathOf(QStringLiteral("a")), "abcdef");
    const OpenedEntry grown = folder.OpenForReading("a");
    EXPECT_EQ(grown.stamp.identity, first.stamp.identity);
    EXPECT_EQ(grown.stamp.size, 6);
}

TEST_F(FolderHandleTest, ListsItsEntriesAndMakesSubfolders) {
    const FolderHandle folder = Folder();
    ASSERT_TRUE(folder.MakeFolder(QStringLiteral("Физика 9А.results").toUtf8(), 0700));
    EXPECT_TRUE(folder.MakeFolder(QStringLiteral("Физика 9А.results").toUtf8(), 0700))
        << "one that is there will do";
    Write(PathOf(QStringLiteral("ответ.jsonl")), "x");
    // A listing that fails becomes an empty list and so fails the comparison below. Both lists are
    // sorted because a folder's entries come in no particular order, and the exact match also
    // shows that "." and ".." are left out.
    std::vector<QByteArray> names = folder.Entries().value_or(std::vector<QByteArray>{});
    std::sort(names.begin(), names.end());
    std::vector<QByteArray> expected{QStringLiteral("ответ.jsonl").toUtf8(),
                                     QStringLiteral("Физика 9А.results").toUtf8()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    const FolderHandle results = folder.OpenFolder(QStringLiteral("Физика 9А.results").toUtf8());
    ASSERT_TRUE(results.isValid());
    EXPECT_TRUE(results.MakeFile("x", 0600).isValid());
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Физика 9А.results/x"))));
    EXPECT_EQ(results.Entries().value_or(std::vector<QByteArray>{}), std::vector<QByteArray>{"x"});

    // The name exists but is a regular file, so it must not open as a folder, whether through the
    // handle or by path.
    EXPECT_FALSE(folder.OpenFolder(QStringLiteral("ответ.jsonl").toUtf8()).isValid());
    EXPECT_FALSE(FolderHandle::Open(PathOf(QStringLiteral("ответ.jsonl"))).isValid());
    EXPECT_FALSE(FolderHandle::Open(PathOf(QStringLiteral("нет такой"))).isValid());
    EXPECT_FALSE(folder.OpenForReading(QStringLiteral("нет такого").toUtf8()).file.isValid());
}

TEST_F(FolderHandleTest, ANameIsOneEntryAndNeverAPath) {
    // The file in the subfolder really exists, as ".." does, so the refusals below are owed to the
    // form of the name and not to a missing entry.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    Write(PathOf(QStringLiteral("sub/f")), "f");
    const FolderHandle folder = Folder();
    for (const QByteArray& name : {QByteArray("sub/f"), QByteArray(".."), QByteArray()}) {
        EXPECT_EQ(folder.OpenForReading(name).refusal, EntryRefusal::Unopenable) << name.data();
        EXPECT_FALSE(folder.MakeFile(name, 0600).isValid()) << name.data();
        EXPECT_FALSE(folder.OpenFolder(name).isValid()) << name.data();
    }
}

#ifndef _WIN32

TEST_F(FolderHandleTest, TakesTheModeAskedForWhateverTheUmask) {
    // Under this umask a mode merely passed to the system would be cut: 0644 & ~0077 is 0600. The
    // umask belongs to the whole process, so the results are gathered in a bool and the old value
    // is put back before an ASSERT can leave the test.
    const mode_t previous = umask(0077);
    const FolderHandle folder = Folder();
    const bool made = folder.MakeFile("open", 0644).isValid() &&
                      folder.MakeFile("private", 0600).isValid() &&
                      folder.MakeFolder("folder", 0700);
    umask(previous);
    ASSERT_TRUE(made);
    struct stat status;
    ASSERT_EQ(stat(QFile::encodeName(PathOf(QStringLiteral("open"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ASSERT_EQ(stat(QFile::encodeName(PathOf(QStringLiteral("private"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(QFile::encodeName(PathOf(QStringLiteral("folder"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(FolderHandleTest, ListsANameThatIsNotUtf8AsItsBytes) {
    // The bytes 0xff and 0xfe never occur in UTF-8, so this name survives only if it is carried as
    // bytes from making through listing to opening.
    const QByteArray name("\xff\xfe.jsonl");
    ASSERT_TRUE(Folder().MakeFile(name, 0600).isValid());
    EXPECT_EQ(Folder().Entries().value_or(std::vector<QByteArray>{}),
              std::vector<QByteArray>{name});
    EXPECT_EQ(Folder().OpenForReading(name).refusal, EntryRefusal::None);
    // QTemporaryDir cannot name it to remove it.
    EXPECT_EQ(unlink((QFile::encodeName(dir_.path()) + '/' + name).constData()), 0);
}

// A drop box: its users may make files in it, but not list it.
TEST_F(FolderHandleTest, AFolderThatCannotBeReadIsHeldToMakeFilesIn) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const QString box = PathOf(QStringLiteral("Физика 9А.results"));
    ASSERT_TRUE(QDir().mkdir(box));
    // Write and enter without read, even for the owner: files can be made and opened by name, but
    // the folder cannot be listed.
    ASSERT_EQ(chmod(QFile::encodeName(box).constData(), 0300), 0);
    const FolderHandle folder = FolderHandle::Open(box);
    // The results are kept and judged only after the rights are back at 0700, so that a failing
    // check cannot leave behind a folder that the cleanup is unable to list.
    const bool made = folder.MakeFile("attempt", 0644).isValid();
    const bool appended = folder.OpenForAppending("attempt").isValid();
    const bool listed = folder.Entries().has_value();
    ASSERT_EQ(chmod(QFile::encodeName(box).constData(), 0700), 0);
    EXPECT_TRUE(folder.isValid());
    EXPECT_TRUE(made);
    EXPECT_TRUE(appended);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(QFile::exists(box + QStringLiteral("/attempt")));
}

// What others may plant in a shared folder, and how each is refused.
TEST_F(FolderHandleTest, NeverFollowsALinkNorOpensAnythingButARegularFile) {
    // A second folder outside the fixture's own, so that anything which followed a link would
    // leave its trace there.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("secret.txt"));
    Write(secret, "secret\n");
    const FolderHandle folder = Folder();
    ASSERT_EQ(symlink(QFile::encodeName(secret).constData(),
                      QFile::encodeName(PathOf(QStringLiteral("link"))).constData()),
              0);
    // The target does not exist. An opening that creates files and follows links would make it,
    // which the last check of this test looks for.
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere.filePath(QStringLiteral("new"))).constData(),
                      QFile::encodeName(PathOf(QStringLiteral("dangling"))).constData()),
              0);
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere.path()).constData(),
                      QFile::encodeName(PathOf(QStringLiteral("folder link"))).constData()),
              0);
    // Nothing holds the other end of this fifo, so a plain blocking open would wait without end;
    // the refusal has to come without such a wait.
    ASSERT_EQ(mkfifo(QFile::encodeName(PathOf(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));

    const struct {
        const char* name;
        EntryRefusal refusal;
    } cases[] = {
        {"link", EntryRefusal::Link},         {"dangling", EntryRefusal::Link},
        {"folder link", EntryRefusal::Link},  {"fifo", EntryRefusal::NotRegular},
        {"folder", EntryRefusal::NotRegular},
    };
    // Each entry is tried in all three ways. MakeFile must fail as well, since the name is taken
    // even where the link leads nowhere.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const OpenedEntry read = folder.OpenForReading(entry.name);
        EXPECT_EQ(read.refusal, entry.refusal);
        EXPECT_FALSE(read.file.isValid());
        EXPECT_FALSE(folder.OpenForAppending(entry.name).isValid());
        EXPECT_FALSE(folder.MakeFile(entry.name, 0644).isValid());
    }
    EXPECT_FALSE(folder.OpenFolder("folder link").isValid());
    EXPECT_FALSE(FolderHandle::Open(PathOf(QStringLiteral("folder link"))).isValid());
    // A trailing slash makes the system resolve the link to the folder behind it, even in an open
    // that is told not to follow links, so this form needs a check of its own.
    EXPECT_FALSE(FolderHandle::Open(PathOf(QStringLiteral("folder link/"))).isValid());
    EXPECT_EQ(Read(secret), "secret\n");
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("new"))));
}

#endif

}  // namespace
}  // namespace examforge
