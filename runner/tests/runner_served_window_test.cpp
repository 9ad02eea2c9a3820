// A served test in the real window on the offscreen platform, against the
// lab's server on the loopback: the name dialog, then the questions in the
// runner's own controls. With EXAMDESK_SCREENSHOTS set to a folder, the
// dialog and a question are saved there as runner-served-*.png.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "lab/lab_server.h"
#include "lab/test_support/served_test.h"
#include "runner/test_support/window_fixture.h"

namespace examdesk::testing {
namespace {

// Far above what the loopback takes; only a fault reaches it.
constexpr int WaitMilliseconds = 20000;

void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("EXAMDESK_SCREENSHOTS");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(widget.grab().save(QDir(folder).filePath(name)));
}

class ServedWindowTest : public RunnerWindowFixture {
  protected:
    void SetUp() override {
        RunnerWindowFixture::SetUp();
        // The seat's token goes to the test mode's data folder.
        QStandardPaths::setTestModeEnabled(true);
        lab::ServerOptions options;
        options.testPath = QDir(folder.path()).filePath(QStringLiteral("Физика 9А.kvt"));
        ASSERT_TRUE(
            lab::testing::WriteServedTest(options.testPath, lab::testing::ThreeQuestions()));
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        options.dataFolder = QDir(folder.path()).filePath(QStringLiteral("hall"));
        ASSERT_EQ(server.Start(options), lab::LabServer::StartFault::None);
    }

    // The seat's token goes with the test.
    void TearDown() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
             QStringLiteral("/served"))
            .removeRecursively();
    }

    QString text1(int k) const {
        return control<QPlainTextEdit>(QStringLiteral("Text1(%1)").arg(k))->toPlainText();
    }

    lab::LabServer server;
};

TEST_F(ServedWindowTest, TheNameDialogThenTheQuestionsInTheWindow) {
    bool answered = false;
    WhenShown<QDialog>([&](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), QStringLiteral("ServedNameDialog"));
        auto* start = dialog->findChild<QPushButton*>(QStringLiteral("start"));
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->text(), QStringLiteral("Начать"));
        EXPECT_FALSE(start->isEnabled());
        // Typed as the candidate's keyboard or input method gives it.
        const auto type = [dialog](const char* field, const QString& text) {
            auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr) << field;
            edit->insert(text);
        };
        auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("code"));
        ASSERT_NE(code, nullptr);
        QTest::keyClicks(code, QStringLiteral("12ab3"));  // only digits are taken
        EXPECT_EQ(code->text(), QStringLiteral("123"));
        code->clear();
        QTest::keyClicks(code, server.session()->code());
        type("surname", QStringLiteral("Петров"));
        type("name", QStringLiteral("Пётр"));
        EXPECT_FALSE(start->isEnabled());
        type("schoolClass", QStringLiteral("9А"));
        EXPECT_TRUE(start->isEnabled());
        SaveScreenshot(*dialog, QStringLiteral("runner-served-name.png"));
        answered = true;
        QTest::mouseClick(start, Qt::LeftButton);
    });
    form.openServedOnceShown(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));

    ASSERT_TRUE(QTest::qWaitFor([&] { return text1(0) == QStringLiteral("Столица Франции?"); },
                                WaitMilliseconds));
    EXPECT_TRUE(answered);
    EXPECT_EQ(text1(2), QStringLiteral("Париж"));
    EXPECT_TRUE(control(QStringLiteral("Option1(0)"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("Check1(0)"))->isVisible());

    control<QRadioButton>(QStringLiteral("Option1(1)"))->click();
    control<QPushButton>(QStringLiteral("Command1"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text1(0) == QStringLiteral("Чётные числа?"); },
                                WaitMilliseconds));
    EXPECT_TRUE(control(QStringLiteral("Check1(0)"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("Option1(0)"))->isVisible());
    control<QCheckBox>(QStringLiteral("Check1(0)"))->click();
    SaveScreenshot(form, QStringLiteral("runner-served-question.png"));
    EXPECT_EQ(server.session()->candidates().front().number, 2);
    EXPECT_EQ(server.session()->candidates().front().surname, QStringLiteral("Петров"));
}

}  // namespace
}  // namespace examdesk::testing
