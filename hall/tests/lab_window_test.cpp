// "Провести тестирование…" in the hall's real window on the offscreen
// platform: the settings dialog driven as a person does, the live view over
// a real server with two candidates joined over HTTP, each button reaching
// its operation, every control named for a screen reader, the shortcut for
// the candidates saved through the real file dialog; and, with
// HALL_SCREENSHOTS naming a folder, the dialog and the live view saved there
// as hall-lab-settings.png, hall-lab-live.png and, with the shortcut saved,
// hall-lab-shortcut.png.
#include "hall/lab_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "hall/hall_window.h"
#include "hall/lab_hall_texts.h"
#include "hall/lab_start_dialog.h"
#include "hall/test_support/home_folder.h"
#include "hall/test_support/readings.h"
#include "lab/test_support/http_client.h"
#include "lab/test_support/served_test.h"
#include "qtcommon/platform/program_shortcut.h"
#include "qtcommon/test_support/accessible_tree.h"
#include "qtcommon/test_support/desktop_file_validate.h"
#include "qtcommon/test_support/modal_answer.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace hall::testing {
namespace {

using qtcommon::testing::ChooseInFileDialog;
using qtcommon::testing::WhenShown;

// Columns of the candidates' table, of a session with marks as the dialog
// here sets it up.
constexpr int Name = 0, Question = 3, Left = 4, Mark = 6, State = 7;

// The seconds of a time left shown as "M:SS".
int Seconds(const QString& shown) {
    const QStringList parts = shown.split(u':');
    return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
}

QString Shots() { return qEnvironmentVariable("HALL_SCREENSHOTS"); }

template <typename Control>
Control* Find(QWidget* in, const char* name) {
    auto* found = in->findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class LabWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testPath = QDir(folder.path()).filePath(QStringLiteral("Физика.kvt"));
        ASSERT_TRUE(lab::testing::WriteServedTest(testPath, lab::testing::ThreeQuestions()));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.openOnceShown(testPath);
        ASSERT_TRUE(ShownWhen(window.session(), [&] { return window.session().testOpen(); }));
    }

    // Drops the menu "Сеть" down and clicks "Провести тестирование…".
    void ClickStartLab() {
        QMenuBar* bar = window.menuBar();
        QAction* menu = bar->actions().back();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu->menu()));
        QAction* item = Find<QAction>(&window, "startLab");
        QTest::mouseClick(menu->menu(), Qt::LeftButton, {},
                          menu->menu()->actionGeometry(item).center());
    }

    // Starts a session on a free port with a time limit of 20 minutes and
    // marks, set in the dialog; what the dialog offered first.
    void StartThroughDialog() {
        WhenShown<QDialog>([this](QDialog* shown) {
            ASSERT_EQ(shown->objectName(), QStringLiteral("labStartDialog"));
            auto* dialog = static_cast<LabStartDialog*>(shown);
            offered = dialog->chosen();
            Find<QSpinBox>(dialog, "labPort")->setValue(0);
            QTest::mouseClick(Find<QCheckBox>(dialog, "timeLimit"), Qt::LeftButton);
            minutesEnabled = Find<QSpinBox>(dialog, "timeLimitMinutes")->isEnabled();
            Find<QSpinBox>(dialog, "timeLimitMinutes")->setValue(20);
            QTest::mouseClick(Find<QCheckBox>(dialog, "marks"), Qt::LeftButton);
            qtcommon::testing::ExpectNamesTellNodesApart(dialog);
            if (!Shots().isEmpty())
                dialog->grab().save(QDir(Shots()).filePath("hall-lab-settings.png"));
            QTest::mouseClick(Find<QPushButton>(dialog, "labBegin"), Qt::LeftButton);
        });
        ClickStartLab();
        ASSERT_NE(lab().session().session(), nullptr);
        client = std::make_unique<lab::testing::HttpClient>(lab().session().port());
    }

    LabWindow& lab() { return window.lab(); }

    QString Join(const QString& surname) {
        const lab::testing::HttpReply reply =
            client->Post(QStringLiteral("/api/join"), {{"code", lab().session().session()->code()},
                                                       {"surname", surname},
                                                       {"name", QStringLiteral("Мария")},
                                                       {"class", QStringLiteral("10Б")}});
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json.value(QStringLiteral("token")).toString();
    }

    QString Cell(int row, int column) {
        return Find<QTableView>(&lab(), "candidatesTable")
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }

    int Rows() { return Find<QTableView>(&lab(), "candidatesTable")->model()->rowCount(); }

    void Choose(int row) { Find<QTableView>(&lab(), "candidatesTable")->selectRow(row); }

    void Click(const char* button) {
        QTest::mouseClick(Find<QPushButton>(&lab(), button), Qt::LeftButton);
    }

    // Answers the next message box with the button.
    static void AnswerBox(QMessageBox::StandardButton answer, QString* text = nullptr) {
        WhenShown<QMessageBox>([answer, text](QMessageBox* box) {
            if (text) *text = box->text();
            box->button(answer)->click();
        });
    }

    QTemporaryDir folder;
    QString testPath;
    QSettings settings{QDir(folder.path()).filePath("hall.ini"), QSettings::IniFormat};
    HallWindow window{settings};
    std::unique_ptr<lab::testing::HttpClient> client;
    std::optional<LabStart> offered;
    bool minutesEnabled = false;
};

TEST_F(LabWindowTest, TheDialogOffersTheDefaultsAndStartsTheSessionAsSet) {
    StartThroughDialog();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->testPath, testPath);
    EXPECT_EQ(offered->port, lab::DefaultPort);
    EXPECT_EQ(offered->settings, lab::SessionSettings{});
    EXPECT_TRUE(minutesEnabled);  // the box checked makes its value usable

    const lab::SessionSettings& set = lab().session().session()->settings();
    EXPECT_TRUE(set.askName);
    EXPECT_EQ(set.timeLimitMinutes, 20);
    EXPECT_EQ(set.marks, lab::MarkThresholds{});
    EXPECT_TRUE(set.showResult);
    EXPECT_TRUE(lab().isVisible());
    EXPECT_EQ(Find<QLabel>(&lab(), "labCode")->text(), lab().session().session()->code());
    EXPECT_TRUE(Find<QLabel>(&lab(), "labLinks")
                    ->text()
                    .contains(QStringLiteral(":%1/").arg(lab().session().port())));
}

TEST_F(LabWindowTest, TheLiveViewsButtonsReachTheirOperations) {
    StartThroughDialog();
    // Before the rows, whose cells may well say the same.
    qtcommon::testing::ExpectNamesTellNodesApart(&lab());
    const QString first = Join(QStringLiteral("Кузнецова"));
    EXPECT_EQ(client
                  ->Post(QStringLiteral("/api/answer"),
                         {{"token", first}, {"number", 1}, {"marks", QJsonArray{2}}})
                  .status,
              200);
    const QString second = Join(QStringLiteral("Смирнова"));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, Name), QStringLiteral("Кузнецова Мария"));
    EXPECT_EQ(Cell(0, Question), QStringLiteral("2 из 3"));
    lab().resize(980, 420);
    if (!Shots().isEmpty()) lab().grab().save(QDir(Shots()).filePath("hall-lab-live.png"));

    Choose(1);
    WhenShown<QInputDialog>([](QInputDialog* dialog) {
        dialog->setIntValue(7);
        dialog->accept();
    });
    Click("addMinutes");
    // The clock runs: the chosen one has seven minutes more than the other,
    // and the time between their joins.
    const int more = Seconds(Cell(1, Left)) - Seconds(Cell(0, Left));
    EXPECT_GE(more, 7 * 60 - 1) << Cell(0, Left).toStdString() << " "
                                << Cell(1, Left).toStdString();
    EXPECT_LT(more, 8 * 60);

    Click("allowSeat");
    EXPECT_EQ(Cell(1, State), QStringLiteral("может сменить место"));

    QString asked;
    AnswerBox(QMessageBox::No, &asked);
    Click("removeCandidate");
    EXPECT_TRUE(asked.contains(QStringLiteral("Смирнова Мария"))) << asked.toStdString();
    EXPECT_EQ(Rows(), 2);
    AnswerBox(QMessageBox::Yes);
    Click("removeCandidate");
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(client->Post(QStringLiteral("/api/state"), {{"token", second}}).status, 403);

    AnswerBox(QMessageBox::Yes);
    Click("endLab");
    EXPECT_TRUE(lab().session().session()->ended());
    EXPECT_EQ(Cell(0, State), QStringLiteral("прервано"));
    EXPECT_EQ(Cell(0, Mark), QStringLiteral("—"));  // cut short: none
    // Both attempts, the one removed and the one cut short, are the hall's.
    auto* attempts = Find<QTableView>(&window, "attemptsTable");
    EXPECT_TRUE(ShownWhen(window.session(), [&] { return attempts->model()->rowCount() == 2; }));
}

TEST_F(LabWindowTest, TheShortcutIsSavedWhereTheFileDialogIsToldAndTheStatusLineSaysSo) {
    StartThroughDialog();
    // Between the buttons of the candidates and the end, for Tab as for the eye.
    EXPECT_EQ(qtcommon::testing::FocusChain(&lab(), Find<QPushButton>(&lab(), "removeCandidate"))
                  .mid(0, 3),
              (QStringList{QStringLiteral("removeCandidate"), QStringLiteral("saveShortcut"),
                           QStringLiteral("endLab")}));
    auto* status = Find<QLabel>(&lab(), "labStatus");
    const QString home = QDir(folder.path()).filePath(QStringLiteral("home"));
    const HomeFolder moved(home);
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Desktop")));

    QString shownFolder;
    ChooseInFileDialog({}, &shownFolder);  // cancelled: nothing done
    Click("saveShortcut");
#ifndef _WIN32
    EXPECT_EQ(shownFolder, QDir(home).filePath(QStringLiteral("Desktop")));
#endif
    EXPECT_FALSE(shownFolder.isEmpty());  // the dialog was there
    EXPECT_EQ(status->text(), QString());

    const QString path =
        QDir(folder.path()).filePath(QStringLiteral("Физика 9А") + examforge::ShortcutSuffix());
    ChooseInFileDialog(path);
    Click("saveShortcut");
    EXPECT_EQ(status->text(), ShortcutSaved(path));
    if (!Shots().isEmpty()) lab().grab().save(QDir(Shots()).filePath("hall-lab-shortcut.png"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
#ifndef _WIN32
    // The first address of those on the board.
    const QString first = Find<QLabel>(&lab(), "labLinks")->text().split(u'\n').front();
    EXPECT_TRUE(
        written.readAll().contains(QStringLiteral("\nExec=examdesk %1\n").arg(first).toUtf8()));
    const std::optional<QString> complaints = qtcommon::testing::DesktopFileComplaints(path);
    if (!complaints) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    EXPECT_EQ(*complaints, QString());
#endif
}

TEST(LabStartDialogTest, ALowerMarkNeverAsksForMoreThanAHigherOne) {
    LabStart start;
    start.questionCount = 3;
    LabStartDialog dialog(start);
    Find<QCheckBox>(&dialog, "marks")->setChecked(true);
    Find<QSpinBox>(&dialog, "markFive")->setValue(60);
    EXPECT_EQ(dialog.chosen().settings.marks, (lab::MarkThresholds{60, 60, 50}));
    Find<QSpinBox>(&dialog, "markFour")->setValue(40);
    EXPECT_EQ(dialog.chosen().settings.marks, (lab::MarkThresholds{60, 40, 40}));
    // All the questions drawn is no draw.
    Find<QCheckBox>(&dialog, "draw")->setChecked(true);
    EXPECT_EQ(dialog.chosen().settings.drawCount, 0);
    Find<QSpinBox>(&dialog, "drawCount")->setValue(2);
    EXPECT_EQ(dialog.chosen().settings.drawCount, 2);
}

}  // namespace
}  // namespace hall::testing
