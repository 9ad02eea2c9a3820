// A test file handed to the window at start, as `examdesk FILE` and a
// double-click on a test file do: "Открыть" answered with that file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <optional>

#include "runner/test_support/test_files.h"
#include "runner/test_support/window_fixture.h"

namespace examdesk {
namespace {

using testing::FindShown;
using testing::StoredLine;
using testing::StoredQuestion;
using testing::WhenShown;
using testing::WriteRawFile;

class FileArgumentTest : public testing::RunnerWindowFixture {
  protected:
    QString Shown(int box) const {
        return control<QPlainTextEdit>(QStringLiteral("Text1(%1)").arg(box))->toPlainText();
    }
    bool QuestionShown() const {
        return control<QPlainTextEdit>(QStringLiteral("Text1(0)"))->isVisible();
    }

    // The name the open dialog offers when "Открыть" is next clicked.
    QString OfferedName() {
        std::optional<QString> offered;
        WhenShown<QFileDialog>([&offered](QFileDialog* dialog) {
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        ClickMenu("Open");
        EXPECT_TRUE(offered.has_value());
        return offered.value_or(QString());
    }

    // The folder that the open dialog lists when "Открыть" is next clicked.
    QString ListedFolder() {
        QString listed;
        WhenShown<QFileDialog>([&listed](QFileDialog* dialog) {
            listed = dialog->directory().canonicalPath();
            dialog->reject();
        });
        ClickMenu("Open");
        return listed;
    }
};

// Started in a folder, the dialog begins there.
TEST_F(FileArgumentTest, TheDialogBeginsInTheFolderTheProgramWasStartedIn) {
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_EQ(ListedFolder(), QFileInfo(folder.path()).canonicalFilePath());
    ASSERT_TRUE(QDir::setCurrent(started));
}

// Started in its own folder, as a Start-menu entry or a double click on the
// program starts it, never there: in the user's Documents.
TEST_F(FileArgumentTest, StartedInItsOwnFolderTheDialogBeginsInTheUsersDocuments) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(ListedFolder(), QFileInfo(documents).canonicalFilePath());
    ASSERT_TRUE(QDir::setCurrent(started));
}

TEST_F(FileArgumentTest, TheFileOpensOnceTheWindowShowsAndTheDialogOffersItNext) {
    const QString path = WriteTest({
        StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"),
        StoredQuestion(true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"),
    });
    // A name relative to the folder the program was started in.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    form.openOnceShown(QStringLiteral("тест.kvt"));
    EXPECT_FALSE(QuestionShown());  // not before the window's events run
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir::setCurrent(started));

    EXPECT_EQ(Shown(0), QStringLiteral("Столица России?"));
    EXPECT_EQ(Shown(2), QStringLiteral("Москва"));
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option1(0)"))->isVisible());
    EXPECT_EQ(FindShown<QMessageBox>(), nullptr);
    EXPECT_EQ(FindShown<QFileDialog>(), nullptr);

    EXPECT_EQ(OfferedName(), path);
    EXPECT_EQ(Shown(0), QStringLiteral("Столица России?"));  // the cancel changed nothing
}

struct UnopenableFile {
    const char* name;
    const char* bytes;  // nullptr: no file at all
};

void PrintTo(const UnopenableFile& value, std::ostream* out) { *out << value.name; }

class UnopenableFileTest : public FileArgumentTest,
                           public ::testing::WithParamInterface<UnopenableFile> {};

TEST_P(UnopenableFileTest, OpensNothingAndSaysNothing) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("тест.kvt"));
    if (GetParam().bytes != nullptr) WriteRawFile(path, GetParam().bytes);
    form.openOnceShown(path);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(FindShown<QMessageBox>(), nullptr);
    // As after a choice in the dialog, also of a file that then fails.
    EXPECT_EQ(OfferedName(), path);
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableFileTest,
                         ::testing::Values(UnopenableFile{"Missing", nullptr},
                                           UnopenableFile{"Empty", ""},
                                           // a first character that unscrambles to no digit
                                           UnopenableFile{"Damaged", "\x4c%\\%]%^%_%-%\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examdesk
