// The platform's forms of syncing, renaming, shared reading, writing to a
// device, processes and the program's place, run on the platform itself
// (Linux, or Windows under Wine), with Cyrillic file names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "qtcommon/platform/atomic_replace.h"
#include "qtcommon/platform/console.h"
#include "qtcommon/platform/descriptor_write.h"
#include "qtcommon/platform/device_file.h"
#include "qtcommon/platform/disk_sync.h"
#include "qtcommon/platform/no_replace_rename.h"
#include "qtcommon/platform/process_alive.h"
#include "qtcommon/platform/program_place.h"
#include "qtcommon/platform/readable_file.h"
#include "qtcommon/platform/tests/file_test.h"
#include "qtcommon/platform/user_account.h"

namespace examforge {
namespace {

// Runs small platform functions on real files, descriptors and processes, and checks what they
// return as well as what is left behind. The file tests work in the fixture's temporary folder and
// often pair a success with input that must fail, such as a missing name, an empty path or the
// descriptor -1. The tests of processes and of the program's place ask QCoreApplication about this
// very program, so main creates the application object before it runs them.
TEST_F(PlatformFileTest, AnAtomicWriteReplacesAFileThatAReaderHoldsAndTheReaderKeepsTheOld) {
    const QString path = PathOf(QStringLiteral("тест по физике.kvt"));
    Write(path, "old\r\n");
    std::unique_ptr<std::istream> reader = OpenForSharedReading(path);
    ASSERT_NE(reader, nullptr);

    EXPECT_TRUE(WriteFileAtomically(path, "new\r\n"));

    const std::string seen(std::istreambuf_iterator<char>(*reader), {});
    EXPECT_EQ(seen, "old\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
    // The old file goes with its last reader.
    reader.reset();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
}

TEST_F(PlatformFileTest, SyncsAFileAndItsFolder) {
    QFile file(PathOf(QStringLiteral("ASD.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("line\r\n"), 6);
    // Moves the bytes from QFile's own buffer to the system; a sync of the descriptor covers only
    // what has arrived there.
    ASSERT_TRUE(file.flush());
    EXPECT_TRUE(SyncFile(file.handle()));
    EXPECT_TRUE(SyncFileData(file.handle()));
    EXPECT_FALSE(SyncFile(-1));
    EXPECT_FALSE(SyncFileData(-1));
    EXPECT_TRUE(SyncFolder(dir_.path()));
    EXPECT_FALSE(SyncFolder(PathOf(QStringLiteral("нет такой папки"))));
}

TEST_F(PlatformFileTest, SharedReadingOfAMissingFileGivesNothing) {
    EXPECT_EQ(OpenForSharedReading(PathOf(QStringLiteral("нет такого.kvt"))), nullptr);
    EXPECT_EQ(OpenForSharedReading(QString()), nullptr);
}

TEST_F(PlatformFileTest, RenameNoReplaceNeverReplacesATakenName) {
    const QString from = PathOf(QStringLiteral("ASD.txt"));
    const QString to = PathOf(QStringLiteral("Восстановлено 2026-12-22 04-01-52.kvt"));
    Write(from, "lines");
    Write(to, "kept");
    EXPECT_EQ(RenameNoReplace(from, to), RenameOutcome::NameTaken);
    EXPECT_EQ(Read(to), "kept");
    EXPECT_EQ(Read(from), "lines");

    ASSERT_TRUE(QFile::remove(to));
    EXPECT_EQ(RenameNoReplace(from, to), RenameOutcome::Renamed);
    EXPECT_EQ(Read(to), "lines");
    EXPECT_FALSE(QFile::exists(from));
    // The source has gone with the rename above, so a free target name still gives Failed, which
    // callers can tell from NameTaken.
    EXPECT_EQ(RenameNoReplace(from, PathOf(QStringLiteral("другое.kvt"))), RenameOutcome::Failed);
}

TEST_F(PlatformFileTest, OnlyADeviceOrAFifoIsOpenedInPlace) {
    const QString file = PathOf(QStringLiteral("тест.kvt"));
    Write(file, "kept");
    // One object goes through all the openings, so a refused one must leave its handle at -1 and
    // the object fit for the next.
    DeviceFile device;
    for (const QString& path :
         {file, dir_.path(), PathOf(QStringLiteral("нет такого.kvt")), QString()}) {
        EXPECT_EQ(device.open(path), DeviceOpening::NotADevice) << path.toStdString();
        EXPECT_EQ(device.handle(), -1);
    }
    // The file was neither truncated nor written by the attempt, and the missing path was not
    // created.
    EXPECT_EQ(Read(file), "kept");
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("нет такого.kvt"))));

#ifdef _WIN32
    const QString null = QStringLiteral("NUL");
#else
    const QString null = QStringLiteral("/dev/null");
    const QString fifo = PathOf(QStringLiteral("канал"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // With no reader on the fifo a blocking open for writing would wait without end; it has to
    // return and say so.
    EXPECT_EQ(device.open(fifo), DeviceOpening::NoReader);
    EXPECT_EQ(device.handle(), -1);
#endif
    ASSERT_EQ(device.open(null), DeviceOpening::Opened);
    EXPECT_EQ(WriteToDescriptor(device.handle(), "bytes", 5), 0);
    device.close();
    EXPECT_EQ(device.handle(), -1);
}

// A file or a pipe, not a console: the UTF-8 bytes as written, also of a
// character split between two writes.
TEST_F(PlatformFileTest, AStandardStreamThatIsNoConsoleGetsTheBytesAsWritten) {
    const QString path = PathOf(QStringLiteral("output.txt"));
    const QByteArray text = QStringLiteral("Ответ: «Москва»\n").toUtf8();
    {
        // Binary mode, because text mode on Windows would turn the "\n" into "\r\n" and spoil the
        // comparison of bytes.
        FILE* stream = std::fopen(QFile::encodeName(path).constData(), "wb");
        ASSERT_NE(stream, nullptr);
        StandardStream out(stream);
        EXPECT_EQ(out.write(text.left(3)), 3);  // "О" and the first byte of "т"
        EXPECT_EQ(out.write(text.mid(3)), text.size() - 3);
        // Closing flushes what the C library still buffers, so it comes before the file is read
        // back.
        std::fclose(stream);
    }
    EXPECT_EQ(Read(path), text);
}

TEST(ProcessAliveTest, ThisProcessRunsAndAnEndedOneDoesNot) {
    EXPECT_TRUE(ProcessAlive(QCoreApplication::applicationPid()));
    EXPECT_FALSE(ProcessAlive(0));

    QProcess child;
    // The child is this same program, told only to list its tests, so it soon ends and does not
    // start the tests again.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
    ASSERT_TRUE(child.waitForStarted());
    // Taken before the wait, because QProcess gives 0 once it has seen the child end, and 0 would
    // pass the last check without testing anything.
    const qint64 pid = child.processId();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(ProcessAlive(pid));
}

TEST(ProgramPlaceTest, OnlyAFolderUnderProgramFilesIsAnInstalledOne) {
    EXPECT_FALSE(IsInstalledProgramFolder(QDir::tempPath()));
    EXPECT_FALSE(IsInstalledProgramFolder(QCoreApplication::applicationDirPath()));
#ifdef _WIN32
    const QString programFiles = qEnvironmentVariable("ProgramFiles");
    ASSERT_FALSE(programFiles.isEmpty());
    EXPECT_TRUE(IsInstalledProgramFolder(programFiles + QStringLiteral("\\examforge")));
    // The same folder in lower case and with forward slashes: neither letter case nor the kind of
    // separator may matter.
    EXPECT_TRUE(IsInstalledProgramFolder(QDir::fromNativeSeparators(programFiles).toLower() +
                                         QStringLiteral("/examforge")));
    // This path begins with the same text but names a sibling folder, so a match has to end at a
    // separator.
    EXPECT_FALSE(IsInstalledProgramFolder(programFiles + QStringLiteral(" Old\\examforge")));
#endif
}

// The login is the one the system's own tool names: whoami on either.
TEST(UserAccountTest, TheLoginIsTheOneWhoamiNames) {
    QProcess whoami;
    whoami.start(QStringLiteral("whoami"), {});
    if (!whoami.waitForFinished() || whoami.exitCode() != 0) GTEST_SKIP() << "no whoami here";
    // The output ends in a line break, which trimmed() removes. Taking the last part after a
    // backslash leaves a name without one as it is.
    QString named = QString::fromLocal8Bit(whoami.readAllStandardOutput()).trimmed();
    // Windows' whoami names DOMAIN\login.
    named = named.section(u'\\', -1);
    EXPECT_EQ(CurrentUserAccount().login.toLower(), named.toLower());
}

}  // namespace
}  // namespace examforge

int main(int argc, char** argv) {
    // Has to exist before the tests run, since applicationFilePath and applicationDirPath need an
    // application object.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
