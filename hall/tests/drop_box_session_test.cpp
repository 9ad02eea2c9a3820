// "Подготовить папку результатов…" through the fake view: the open test's
// results folder made a drop box, or one asked for with none open; what the
// teacher is told; a refusal as an error that leaves no folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "hall/hall_session.h"
#include "hall/test_support/fake_hall_view.h"
#include "hall/test_support/hall_test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace hall::testing {
namespace {

// The order of the members matters: the paths are built from folder, and session takes view and
// settings, so each must be declared after what it uses. Destruction runs the other way, so the
// session goes first and the folder last.
class DropBoxSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
#ifndef _WIN32
        // A teacher's folder, whatever the umask.
        ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
#endif
        // Only the test file is written here; the results folder at boxPath is left for the
        // session to make.
        WriteTest(testPath, ThreeQuestions());
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    QString testPath = PathOf(QStringLiteral("Физика 9А.kvt"));
    QString boxPath = PathOf(QStringLiteral("Физика 9А.results"));
    QSettings settings{PathOf(QStringLiteral("hall.ini")), QSettings::IniFormat};
    FakeHallView view;
    HallSession session{view, settings};
};

TEST_F(DropBoxSessionTest, MakesTheOpenTestsResultsFolderAndSaysWhatItMade) {
    // The answer must be queued before OpenTest, which asks the view for the file.
    view.fileAnswers.push_back(testPath);
    session.OpenTest();
    ASSERT_TRUE(session.testOpen());

    session.PrepareResultsFolder();

    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(view.errors.empty()) << view.errors.front().toStdString();
    ASSERT_EQ(view.messages.size(), 1U);
    const QString& said = view.messages.front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Папка результатов создана:\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(boxPath))) << said.toStdString();
    EXPECT_TRUE(QFileInfo(boxPath).isDir());
#ifndef _WIN32
    EXPECT_TRUE(said.contains(QStringLiteral("Права (режим 1733):"))) << said.toStdString();
    // In 1733 the last digit is 3, write (2) plus search (1) without read (4): others can put
    // files in but cannot list the folder.
    EXPECT_EQ(QFileInfo(boxPath).permissions() & QFileDevice::ReadOther, 0);

    // Again: the folder is kept as it is, and the teacher told so.
    session.PrepareResultsFolder();
    // The view keeps the first message, so the second call makes it two and the new one is at the
    // back.
    ASSERT_EQ(view.messages.size(), 2U);
    EXPECT_TRUE(view.messages.back().startsWith(
        QStringLiteral("Папка результатов уже готова, её права верны:\n")));
#endif
}

TEST_F(DropBoxSessionTest, WithNoTestOpenAsksForOneAndLeavesItUnopened) {
    // No file answer is queued, so this call meets a cancel: it must say nothing and make nothing.
    session.PrepareResultsFolder();
    EXPECT_TRUE(view.messages.empty() && view.errors.empty());
    EXPECT_FALSE(QFileInfo::exists(boxPath));

    view.fileAnswers.push_back(testPath);
    session.PrepareResultsFolder();

    EXPECT_EQ(view.messages.size(), 1U);
    EXPECT_TRUE(QFileInfo(boxPath).isDir());
    // The file chosen serves only to place the folder; the session still has no open test.
    EXPECT_FALSE(session.testOpen());
}

#ifndef _WIN32
TEST_F(DropBoxSessionTest, ATestFolderOthersMayWriteIsAnErrorAndNoFolderIsMade) {
    // Undoes the 0755 of SetUp: the last 7 lets other users write to the folder that holds the
    // test.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    view.fileAnswers.push_back(testPath);

    session.PrepareResultsFolder();

    ASSERT_EQ(view.errors.size(), 1U);
    EXPECT_TRUE(view.messages.empty());
    // The whole text is compared, and the folder it names is the one holding the test, not the
    // results folder.
    EXPECT_EQ(view.errors.front(),
              QStringLiteral("Папка результатов не подготовлена.\n\nВ папку теста «%1» могут "
                             "писать другие пользователи: они могли бы подменить сам тест или "
                             "папку результатов. Запретите им запись в эту папку.")
                  .arg(folder.path()));
    EXPECT_FALSE(QFileInfo::exists(boxPath));
    // Puts back the mode SetUp gave before the temporary folder is removed.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
}
#endif

}  // namespace
}  // namespace hall::testing
