// The hall's real window on the offscreen platform: each menu item and
// control reaches its operation, a dropped test opens, every control is
// named for a screen reader; and, with HALL_SCREENSHOTS naming a folder,
// each page over a sample of attempts saved there as a PNG.
#include "hall/hall_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "hall/bank_problems_dialog.h"
#include "hall/test_support/hall_test_files.h"
#include "hall/test_support/readings.h"
#include "hall/window_layout.h"
#include "qtcommon/test_support/accessible_tree.h"
#include "qtcommon/test_support/modal_answer.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "report/tools/results_sample.h"

namespace hall::testing {
namespace {

// Fixture that drives a real HallWindow as a user would, through clicks, keys, drops and dialogs.
// Each test gets its own temporary folder, and SetUp writes a three-question test there and waits
// until the window is on screen, but opens nothing: a test opens that file itself by menu, drop or
// openOnceShown. Questions are listed as soon as a test opens, while attempts come with a later
// reading, so checks of attempts go through ShownWhen or a signal spy. Dialogs run inside the
// click or key that raises them, so their answers are arranged beforehand.
class HallWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so no test works over a
        // folder that was never made.
        ASSERT_TRUE(folder.isValid());
        testPath = PathOf("Физика.kvt");
        // TakeTest needs these lines together with the questions, so both have to match the file
        // on disk; a test that rewrites testPath must refresh them.
        lines = WriteTest(testPath, questions);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Finds a descendant by its object name at any depth; ClickMenuItem asks for a QAction, which
    // is no widget, hence the template. ASSERT_NE cannot stand in a function that returns a value,
    // so a missing name is recorded as a failure and null is returned.
    template <typename Control = QWidget>
    Control* control(const char* name) const {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Writes three finished attempts beside the test, without the window. Against the keys 1, 2
    // and 13, "Первый" has all three right, "Второй" misses question 2, and "Третий" misses all:
    // shares of 100, 66.67 and 0 percent. The tests call it before opening, so that the attempts
    // are there to be read.
    void TakeThree() {
        for (const auto& [name, marks] : std::vector<std::pair<QString, std::vector<QString>>>{
                 {QStringLiteral("Первый"), {"1", "2", "13"}},
                 {QStringLiteral("Второй"), {"1", "3", "13"}},
                 {QStringLiteral("Третий"), {"4", "1", "2"}}}) {
            TakeTest(testPath, lines, questions, OwnCandidate(testPath, name), marks);
        }
    }

    // Drops the menu "Файл" down with the mouse and clicks the item.
    void ClickMenuItem(const char* name) {
        QMenuBar* bar = window.menuBar();
        // "Файл" is taken as the first menu of the bar, which
        // TheMenuFileHoldsItsItemsWithTheirKeys checks.
        QAction* file = bar->actions().front();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        // The item's geometry is clicked in the menu's own coordinates, so the popup has to be up
        // and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = control<QAction>(name);
        // The operation runs inside this click. If it shows a modal dialog, the click returns only
        // after the dialog closes, so a caller arranges the answer before calling.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    void OpenThroughMenu(const QString& path) {
        // Arranged before the click, since the file dialog holds up ClickMenuItem until it is
        // answered.
        qtcommon::testing::ChooseInFileDialog(path);
        ClickMenuItem("open");
    }

    // The model as the view holds it, so that row numbers follow the order shown: after a click on
    // a header, Column returns the sorted texts.
    QAbstractItemModel* model(const char* table) const {
        return control<QTableView>(table)->model();
    }

    int Rows(const char* table) const { return model(table)->rowCount(); }

    // The texts of a column, top to bottom, as the table shows them.
    QStringList Column(const char* table, int column) const {
        QStringList texts;
        for (int row = 0; row < Rows(table); ++row) {
            texts << model(table)->index(row, column).data().toString();
        }
        return texts;
    }

    bool ShownWhen(const std::function<bool()>& shown) {
        // The qualifier is needed: inside the class the bare name means this member, which would
        // hide the helper of hall::testing.
        return testing::ShownWhen(window.session(), shown);
    }

    // Drags the file onto the window and drops it there; whether it was taken.
    bool Drop(const QString& path) {
        // Both events carry only a pointer to this data, so it has to outlive the two sendEvent
        // calls; these deliver at once, without the platform's own drag.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A window that refuses the drag never gets the drop, as in a real drag, so a refusal at
        // the entry is already the answer.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }

    // The order of these members matters: settings takes its path from folder, and window takes
    // settings. Destruction runs the other way, so the window goes before the settings and the
    // folder it works over.
    QTemporaryDir folder;
    // An ini file in the temporary folder keeps the user's own settings out of the test, and
    // folders remembered by one test out of the next.
    QSettings settings{QDir(folder.path()).filePath(QStringLiteral("hall.ini")),
                       QSettings::IniFormat};
    HallWindow window{settings};
    std::vector<Question> questions = ThreeQuestions();
    std::vector<std::string> lines;
    QString testPath;
};

TEST_F(HallWindowTest, TheMenuFileHoldsItsItemsWithTheirKeys) {
    QStringList items;
    for (QAction* action : window.menuBar()->actions().front()->menu()->actions()) {
        // An item without a key ends in a bare "|". A separator would appear as "|" alone, so the
        // expected list also holds that the menu has none.
        items << action->text() + u'|' + action->shortcut().toString();
    }
    EXPECT_EQ(window.menuBar()->actions().front()->text(), QStringLiteral("&Файл"));
    EXPECT_EQ(items, (QStringList{
                         QStringLiteral("Открыть…|Ctrl+O"),
                         QStringLiteral("Добавить папку попыток…|Ctrl+D"),
                         QStringLiteral("Забыть добавленные папки|"),
                         QStringLiteral("Обновить|F5"),
                         QStringLiteral("Сохранить отчёт…|Ctrl+S"),
                         QStringLiteral("Печать…|Ctrl+P"),
                         QStringLiteral("Печать листа…|Ctrl+Shift+P"),
                         QStringLiteral("Сохранить лист как PDF…|"),
                         QStringLiteral("Импорт вопросов…|Ctrl+I"),
                         QStringLiteral("Экспорт…|Ctrl+E"),
                         QStringLiteral("Подготовить папку результатов…|"),
                         QStringLiteral("Выход|Ctrl+Q"),
                     }));
}

TEST_F(HallWindowTest, EachItemOfTheMenuReachesItsOperation) {
    TakeThree();
    OpenThroughMenu(testPath);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Физика.kvt — Результаты тестирования"));
    // Checked without waiting, because opening lists the questions at once; the attempts below
    // need a reading to finish first.
    EXPECT_EQ(Rows("questionsTable"), 3);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));

    const QString gathered = PathOf("собранные");
    ASSERT_TRUE(QDir().mkdir(gathered));
    qtcommon::testing::ChooseInFileDialog(gathered);
    ClickMenuItem("addFolder");
    EXPECT_EQ(window.session().folders().back(), QDir(gathered).absolutePath());
    // The folder is empty, so the count of attempts cannot show that it was read; the text listing
    // the sources does.
    ASSERT_TRUE(ShownWhen([&] {
        return control<QPlainTextEdit>("sources")->toPlainText().contains(
            QDir::toNativeSeparators(gathered));
    }));

    ClickMenuItem("forgetFolders");
    EXPECT_FALSE(window.session().folders().contains(QDir(gathered).absolutePath()));

    // "Обновить" reads again even when nothing changed.
    QSignalSpy readings(&window.session(), &HallSession::attemptsShown);
    ClickMenuItem("refresh");
    // The wait counts only a signal that arrives after it begins, so it passes because the reading
    // ends later than the click that asked for it.
    EXPECT_TRUE(readings.wait(30000));

    ClickMenuItem("exit");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HallWindowTest, TheKeysOfTheMenuWorkWithTheMenuClosed) {
    // Offscreen, a dialog keeps the activation that the keys need once it
    // closes: the test is dropped, and the key that shows a dialog comes last.
    Drop(testPath);
    ASSERT_EQ(Rows("questionsTable"), 3);
    QSignalSpy readings(&window.session(), &HallSession::attemptsShown);
    // The reading started by opening has to be over first; otherwise its signal could be taken for
    // the one F5 asks for.
    ASSERT_TRUE(readings.wait(30000));
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_TRUE(readings.wait(30000));
    bool asked = false;
    // Set before the key is pressed, since the dialog runs inside keyClick. The flag is therefore
    // final when keyClick returns, and stays false if no dialog came.
    qtcommon::testing::WhenShown<QFileDialog>([&asked](QFileDialog* dialog) {
        // The mode tells the dialog for opening a test from the one for adding a folder, which
        // chooses a directory.
        asked = dialog->fileMode() == QFileDialog::ExistingFile;
        dialog->reject();
    });
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    // Rejecting the dialog leaves the test that was dropped open.
    EXPECT_EQ(window.session().testPath(), testPath);
}

// examhall FILE: the file opens once the window shows, as if chosen.
TEST_F(HallWindowTest, TheFileOfTheCommandLineOpensOnceTheWindowShows) {
    window.openOnceShown(testPath);
    // The window is already on screen from SetUp, yet the file is still not opened within the
    // call: it comes once events are processed, which ShownWhen waits for.
    EXPECT_EQ(Rows("questionsTable"), 0);
    EXPECT_TRUE(ShownWhen([&] { return window.session().testPath() == testPath; }));
    EXPECT_EQ(Rows("questionsTable"), 3);
}

TEST_F(HallWindowTest, ATestDroppedOnTheWindowOpensAndAnotherFileDoesNot) {
    // The content is that of a proper test, so only the name's extension can be the reason for
    // refusing it.
    WriteTest(PathOf("вопросы.txt"), questions);
    EXPECT_FALSE(Drop(PathOf("вопросы.txt")));
    EXPECT_EQ(Rows("questionsTable"), 0);
    EXPECT_TRUE(Drop(testPath));
    EXPECT_EQ(Rows("questionsTable"), 3);
    EXPECT_EQ(window.session().testPath(), testPath);
}

TEST_F(HallWindowTest, AHeaderSortsTheAttemptsAndARowShowsItsQuestion) {
    TakeThree();
    OpenThroughMenu(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));
    auto* pages = control<QTabWidget>("pages");
    // The attempts' page has to be the current one for its header to be laid out and take clicks.
    pages->setCurrentIndex(1);
    auto* attempts = control<QTableView>("attemptsTable");
    QHeaderView* header = attempts->horizontalHeader();
    constexpr int share = 6;
    // The middle of the share's section, in the coordinates of the header's viewport: a click near
    // an edge would grab the handle that resizes the column.
    const QPoint onShare(header->sectionViewportPosition(share) + header->sectionSize(share) / 2,
                         header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onShare);
    // Compared as texts, "100,0000%" would come before "66,6666%", so this order shows that the
    // column sorts by number. Two of three is cut to 66,6666, not rounded up to 66,6667.
    const QStringList ascending{QStringLiteral("0,0000%"), QStringLiteral("66,6666%"),
                                QStringLiteral("100,0000%")};
    EXPECT_EQ(Column("attemptsTable", share), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onShare);
    EXPECT_EQ(Column("attemptsTable", share),
              (QStringList{ascending[2], ascending[1], ascending[0]}));

    pages->setCurrentIndex(2);
    auto* analysis = control<QTableView>("analysisTable");
    // Row 2 is the third question. "Первый" and "Второй" marked "13" there and "Третий" marked
    // "2", so answer 1 was chosen by two of three, the 67% expected below.
    const QRect third = analysis->visualRect(analysis->model()->index(2, 1));
    QTest::mouseClick(analysis->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_TRUE(control<QPlainTextEdit>("questionText")
                    ->toPlainText()
                    .contains(QStringLiteral("+ 1. скорость — выбрали 67%")));
}

TEST_F(HallWindowTest, TheDaysBoxesFilterTheAttempts) {
    TakeThree();
    OpenThroughMenu(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));
    control<QTabWidget>("pages")->setCurrentIndex(1);
    auto* from = control<QDateEdit>("fromDate");
    EXPECT_FALSE(from->isEnabled());
    QTest::mouseClick(control<QCheckBox>("fromCheck"), Qt::LeftButton);
    ASSERT_TRUE(from->isEnabled());
    from->setFocus();
    // The attempts were taken today, so a first day of tomorrow leaves out all three.
    from->setDate(QDate::currentDate().addDays(1));
    EXPECT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 0; }));
    // Clearing the box lifts the limit although the date still stands at tomorrow, so the attempts
    // come back.
    QTest::mouseClick(control<QCheckBox>("fromCheck"), Qt::LeftButton);
    EXPECT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));
}

TEST_F(HallWindowTest, EveryPageIsNamedForScreenReadersAndReachedByTab) {
    TakeThree();
    OpenThroughMenu(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));
    auto* pages = control<QTabWidget>("pages");
    QStringList captions;
    for (int k = 0; k < pages->count(); ++k) captions << pages->tabText(k);
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Вопросы"), QStringLiteral("Попытки"),
                           QStringLiteral("Анализ вопросов"), QStringLiteral("Тест в целом")}));
    // The controls of each page in the order Tab reaches them, indexed as the pages are. Qt gives
    // the line edit inside a QDateEdit the name "qt_spinbox_lineedit", so it follows each of the
    // two dates.
    const std::vector<QStringList> focusable{
        {QStringLiteral("questionsTable")},
        {QStringLiteral("fromCheck"), QStringLiteral("fromDate"),
         QStringLiteral("qt_spinbox_lineedit"), QStringLiteral("toCheck"), QStringLiteral("toDate"),
         QStringLiteral("qt_spinbox_lineedit"), QStringLiteral("attemptsTable"),
         QStringLiteral("sources")},
        {QStringLiteral("analysisTable"), QStringLiteral("questionText")},
        {QStringLiteral("figuresTable")},
    };
    for (int k = 0; k < pages->count(); ++k) {
        pages->setCurrentIndex(k);
        // The cells of a table may hold one text twice; its controls may not.
        QStringList names;
        for (const auto& node : qtcommon::testing::ShownNodes(&window)) {
            // Cells of a table are nodes without a QObject of their own, which is how they are
            // told from controls.
            if (node.node->object() == nullptr) continue;
            if (node.node->state().focusable) {
                EXPECT_FALSE(node.name.isEmpty()) << node.objectName().toStdString();
            }
            // A node without a name that takes no focus, such as a plain container, is no failure,
            // and is kept from counting as a repeated name.
            if (node.name.isEmpty()) continue;
            EXPECT_FALSE(names.contains(node.name)) << node.name.toStdString();
            names << node.name;
        }
        // Tab goes from the page's tab to each of its controls.
        const QStringList tabs{QStringLiteral("pages"), QStringLiteral("qt_tabwidget_tabbar")};
        EXPECT_EQ(qtcommon::testing::FocusChain(&window, pages), tabs + focusable[std::size_t(k)])
            << captions[k].toStdString();
    }
}

// The index of the upper and lower groups and KR-20 without the question,
// beside discrimination, their captions whole in their headers; and every
// column within the table's width, as the screenshot shows them.
void ExpectTheGroupsColumnsLegible(QTableView& analysis) {
    const QHeaderView* header = analysis.horizontalHeader();
    const QStringList captions{QStringLiteral("Индекс 27%"), QStringLiteral("KR-20 без вопроса")};
    for (int k = 0; k < captions.size(); ++k) {
        // The two columns follow discrimination, which is column 4 of the analysis.
        const int column = 5 + k;
        EXPECT_EQ(analysis.model()->headerData(column, Qt::Horizontal).toString(), captions[k]);
        EXPECT_FALSE(header->isSectionHidden(column));
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(captions[k]))
            << captions[k].toStdString();
    }
#ifndef _WIN32
    // Measured in Linux's fonts only: Wine's offscreen fonts are neither
    // Linux's nor a real Windows'; its screenshots are looked at instead.
    const int last = header->count() - 1;
    // The right edge of the last column has to lie inside the viewport, that is, no column is
    // reached only by scrolling sideways.
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
              analysis.viewport()->width());
#endif
}

// A sample of forty attempts at a test of twelve questions, some running.
TEST_F(HallWindowTest, EachPageOverASampleOfAttempts) {
    const QString shots = qEnvironmentVariable("HALL_SCREENSHOTS");
    // With no test open the window starts at "Попытки", the second page.
    EXPECT_EQ(control<QTabWidget>("pages")->currentIndex(), 1);
    if (!shots.isEmpty()) window.grab().save(QDir(shots).filePath("hall-no-test.png"));
    const QString sample = report::WriteResultsSample(folder.path(), 12, 40);
    // An empty path means that the sample could not be written; opening it would only fail later
    // and less clearly.
    ASSERT_FALSE(sample.isEmpty());
    OpenThroughMenu(sample);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 40; })) << Rows("attemptsTable");
    EXPECT_EQ(Rows("questionsTable"), 12);
    EXPECT_EQ(Rows("analysisTable"), 12);
    EXPECT_EQ(Rows("figuresTable"), 9);  // KR-20 with its interval among them
    // Wide enough for every column of the analysis.
    window.resize(1400, 680);
    auto* pages = control<QTabWidget>("pages");
    auto* analysis = control<QTableView>("analysisTable");
    // Chooses the second question, whose text is checked at the end of the test after every page
    // has been shown.
    analysis->selectRow(1);
    // The attempts cut short and running first, above the finished ones.
    auto* attempts = control<QTableView>("attemptsTable");
    attempts->sortByColumn(7, Qt::DescendingOrder);
    // The rows are sorted by state, so with "прервана" first and "завершена" last, the running
    // attempts can only stand between them.
    const QStringList states = Column("attemptsTable", 7);
    EXPECT_EQ(states.front(), QStringLiteral("прервана"));
    EXPECT_TRUE(states.contains(QStringLiteral("идёт")));
    EXPECT_EQ(states.back(), QStringLiteral("завершена"));
    // In the order of the pages, since the loop below picks the name by the page's index.
    const char* names[] = {"hall-questions", "hall-attempts", "hall-analysis", "hall-test"};
    for (int k = 0; k < pages->count(); ++k) {
        pages->setCurrentIndex(k);
        // Lets the page just made current lay itself out and paint, so that the picture and the
        // column widths measured below are those a user would see.
        QApplication::processEvents();
        if (!shots.isEmpty()) {
            window.grab().save(QDir(shots).filePath(QString::fromLatin1(names[k]) + ".png"));
        }
        if (k == 2) ExpectTheGroupsColumnsLegible(*analysis);
    }
    // The chosen question with its answers in the upper and lower groups.
    EXPECT_TRUE(
        control<QPlainTextEdit>("questionText")->toPlainText().contains(u"в верхней группе"));
}

// The documents' items of "Файл" through the real dialogs: the report saved
// and previewed, the test exported, a bank imported past its problems.
TEST_F(HallWindowTest, TheDocumentsItemsReachTheirOperations) {
    TakeThree();
    OpenThroughMenu(testPath);
    ASSERT_TRUE(ShownWhen([&] { return Rows("attemptsTable") == 3; }));

    qtcommon::testing::ChooseInFileDialog(PathOf("Физика.html"));
    ClickMenuItem("saveReport");
    QFile page(PathOf("Физика.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().startsWith("<!DOCTYPE html>"));

    const QString shots = qEnvironmentVariable("HALL_SCREENSHOTS");
    // The print item and the sheet item each raise a preview, so one loop serves both, with the
    // name of the picture for each.
    for (const auto& [item, picture] : {std::pair{"print", "hall-print-preview.png"},
                                        std::pair{"printSheet", "hall-sheet-preview.png"}}) {
        // Stays 0 if no preview appears, so the check after the click also catches an item that
        // does nothing.
        int pages = 0;
        qtcommon::testing::WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
            auto* shown = preview->findChild<QPrintPreviewWidget*>();
            pages = shown->pageCount();
            if (!shots.isEmpty()) {
                preview->resize(900, 720);
                shown->fitInView();
                preview->grab().save(QDir(shots).filePath(QString::fromLatin1(picture)));
            }
            // Closes the preview without printing and lets ClickMenuItem return.
            preview->reject();
        });
        ClickMenuItem(item);
        EXPECT_GE(pages, 1) << item;
    }

    qtcommon::testing::ChooseInFileDialog(PathOf("Лист.pdf"));
    ClickMenuItem("saveSheetPdf");
    QFile sheet(PathOf("Лист.pdf"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sheet.readAll().startsWith("%PDF"));

    qtcommon::testing::ChooseInFileDialog(PathOf("Физика.gift"));
    ClickMenuItem("export");
    EXPECT_TRUE(QFile::exists(PathOf("Физика.gift")));

    // Back into a test, a true-false question, an essay and a "*" refused.
    QFile bank(PathOf("Физика.gift"));
    // Appended to the three questions just exported, so the bank holds six, of which the import is
    // to refuse the last three.
    ASSERT_TRUE(bank.open(QIODevice::Append));
    bank.write(
        "\n::tf:: Небо голубое {T}\n\n::essay:: Опишите опыт Эрстеда {}\n\n"
        "::star:: Что значит 2 * 3? {=6 ~5 ~8 ~9}\n");
    bank.close();
    QStringList reviewed;
    // The answers are arranged in the order the import asks: the bank's file, then the dialog of
    // problems, then, from within that dialog, the name of the new test.
    qtcommon::testing::ChooseInFileDialog(PathOf("Физика.gift"));
    qtcommon::testing::WhenShown<BankProblemsDialog>([&](BankProblemsDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ProblemList"));
        // The texts are copied while the dialog lives; the checks on them run after the import has
        // returned.
        for (int row = 0; row < list->count(); ++row) reviewed << list->item(row)->text();
        // With the refused questions skipped, the rest of the bank can still be saved as a test.
        dialog->findChild<QCheckBox*>(QStringLiteral("SkipUnsupported"))->setChecked(true);
        if (!shots.isEmpty()) dialog->grab().save(QDir(shots).filePath("hall-import.png"));
        // Arranged before the button is clicked, because the click itself raises the dialog that
        // asks where to save.
        qtcommon::testing::ChooseInFileDialog(PathOf("Снова.kvt"));
        dialog->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    });
    // The import ends with a message box, which would hold up the click below if nothing accepted
    // it.
    qtcommon::testing::WhenShown<QMessageBox>([](QMessageBox* box) { box->accept(); });
    ClickMenuItem("import");
    ASSERT_EQ(reviewed.size(), 3);
    for (const QString& problem : reviewed) {
        EXPECT_TRUE(problem.startsWith(QStringLiteral("строка "))) << problem.toStdString();
    }
    QFile test(PathOf("Снова.kvt"));
    ASSERT_TRUE(test.open(QIODevice::ReadOnly));
    // A test file holds one question to a line, so three line ends mean that the exported
    // questions came back and the three appended ones were left out.
    EXPECT_EQ(test.readAll().count("\r\n"), 3);
}
#ifndef _WIN32
// "Подготовить папку результатов…" makes the open test's drop box and says so
// in a message box with the information icon (saved to HALL_SCREENSHOTS as
// hall-drop-box.png). On Windows what it makes depends on the rights of the
// temporary folder; the platform's tests hold the rights there.
TEST_F(HallWindowTest, PreparingTheResultsFolderSaysWhatItMadeInAnInformationBox) {
    // QTemporaryDir makes its folder for the owner alone. Others are let in to read and pass
    // through here (rwxr-xr-x), since a results folder under a closed one could not be reached by
    // them whatever its own rights.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    OpenThroughMenu(testPath);
    ASSERT_EQ(window.session().testPath(), testPath);
    QString said;
    // The box is gone by the time of the checks, so its text and icon are copied out. Starting
    // from NoIcon, the test fails if no box is shown.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qtcommon::testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
        said = box->text();
        icon = box->icon();
        const QString shots = qEnvironmentVariable("HALL_SCREENSHOTS");
        if (!shots.isEmpty()) box->grab().save(QDir(shots).filePath("hall-drop-box.png"));
        box->accept();
    });
    ClickMenuItem("prepareResultsFolder");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Папка результатов создана:\n")))
        << said.toStdString();
    // Looks at the disk as well, so that the words of the box alone do not pass the test.
    EXPECT_TRUE(QFileInfo(PathOf("Физика.results")).isDir());
}
#endif

}  // namespace
}  // namespace hall::testing
