// A test file handed to the window at start, as `examforge FILE` does:
// "Открыть" answered with that file.
#include <QCoreApplication>
#include <string>

#include "editor/test_support/editor_window_fixture.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace examforge::testing {
namespace {

class EditorFileArgumentTest : public EditorWindowTest {
  protected:
    // A source test of one single-answer question, answer 2 correct.
    QString WriteSourceTest() {
        const testfile::ScrambleResult stored = testfile::ScrambleRecord(testfile::ComposeRecord(
            false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"));
        EXPECT_TRUE(stored.ok());
        const QString name = path(QStringLiteral("исходный.kvt"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(stored.stored + std::string(testfile::LineBreak)));
        return name;
    }

    // The name the save dialog of "Сохранить" offers; the dialog is cancelled.
    QString OfferedBySave() {
        answerFileDialog(std::nullopt);
        click("Command4");
        EXPECT_EQ(dialogs_.size(), 1u);
        return dialogs_.empty() ? QString() : dialogs_.back().offered;
    }
};

TEST_F(EditorFileArgumentTest, TheFileOpensForEditingOnceTheWindowShows) {
    const QString source = WriteSourceTest();
    startEditor();
    window_.openOnceShown(source);
    EXPECT_TRUE(box(0)->toPlainText().isEmpty());  // not before the window's events run
    QCoreApplication::processEvents();

    EXPECT_EQ(box(0)->toPlainText(), QStringLiteral("Столица России?"));
    EXPECT_EQ(box(2)->toPlainText(), QStringLiteral("Москва"));
    EXPECT_TRUE(control<QAbstractButton>("Option1(1)")->isChecked());
    EXPECT_TRUE(control("Command1")->isVisible());
    EXPECT_FALSE(control("Command2")->isVisible());
    EXPECT_TRUE(messages_.empty());
    // The dialog holds the opened name, as after a choice in it.
    EXPECT_EQ(QFileInfo(OfferedBySave()), QFileInfo(source));
}

TEST_F(EditorFileArgumentTest, AMissingFileLeavesAnEmptyEditingWindowWithoutAMessage) {
    startEditor();
    const QString missing = path(QStringLiteral("нет такого.kvt"));
    window_.openOnceShown(missing);
    QCoreApplication::processEvents();

    for (int k = 0; k < BoxCount; ++k) EXPECT_TRUE(box(k)->toPlainText().isEmpty()) << k;
    EXPECT_TRUE(control("Command1")->isVisible());
    EXPECT_FALSE(control("Command3")->isVisible());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(QFileInfo(OfferedBySave()).absoluteFilePath(), QFileInfo(missing).absoluteFilePath());
}

}  // namespace
}  // namespace examforge::testing
