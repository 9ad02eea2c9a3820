/*
 * Drives the runner's window as a candidate would: the tests open small written test files through
 * the menu, click marks and the submit button, and read the results back from the controls.
 * Controls are looked up by object name, so the tests depend on names such as "Option1(2)" rather
 * than on the window's members. Most tests go from one display state to the next and check each
 * with ExpectDisplayState, which must run before a mark is clicked. Others check the geometry,
 * flags, focus order and fonts of a window with no test open, and the last one reads back the
 * attempts that were kept on disk.
 */
#include "runner/runner_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>

#include "journal/test_support/read_all.h"
#include "runner/test_support/test_files.h"
#include "runner/test_support/window_fixture.h"

namespace examdesk {
namespace {

using testing::FindShown;
using testing::StoredLine;
using testing::StoredQuestion;
using testing::WhenShown;
using testing::WriteTestFile;

// The order matters: SaveScreenshot uses the value as an index into its file names, so a new state
// needs a name at the same position there.
enum class DisplayState { NoTest, Single, Multiple, Results };

// Adds to the shared window fixture short lookups for the controls by name, and checks that
// several tests repeat.
class RunnerWindowTest : public testing::RunnerWindowFixture {
  protected:
    // Box 0 holds the question and boxes 1 to 4 the answers, so answer k sits one index above its
    // mark: "Москва", the second answer, is text1(2) but is marked with option1(1).
    QPlainTextEdit* text1(int k) const {
        return control<QPlainTextEdit>(QStringLiteral("Text1(%1)").arg(k));
    }
    // Counted from 0, while the stored key counts answers from 1: option1(0) answers a key of "1".
    QRadioButton* option1(int k) const {
        return control<QRadioButton>(QStringLiteral("Option1(%1)").arg(k));
    }
    // Counted like option1: check1(1) and check1(3) together answer a key of "24".
    QCheckBox* check1(int k) const {
        return control<QCheckBox>(QStringLiteral("Check1(%1)").arg(k));
    }
    QPushButton* command1() const { return control<QPushButton>(QStringLiteral("Command1")); }
    QLineEdit* resultBox(const char* name) const {
        return control<QLineEdit>(QString::fromLatin1(name));
    }

    // A click on the mark itself, where the candidate clicks.
    static void ClickMark(QAbstractButton* mark) {
        // The style places the indicator from the widget's current size and state, so the option
        // is filled from the mark itself. A click without a position would go to the widget's
        // centre, which need not be on the indicator.
        QStyleOptionButton option;
        option.initFrom(mark);
        const bool radio = qobject_cast<QRadioButton*>(mark) != nullptr;
        const QRect indicator = mark->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, mark);
        QTest::mouseClick(mark, Qt::LeftButton, {}, indicator.center());
    }

    // The whole text shows: the line edit need not scroll to reach its end.
    static void ExpectWholeTextShown(QLineEdit* box) {
        // Gives the cursor's rectangle at a text position, in the box's own coordinates after any
        // scrolling. The order of the three steps counts: without the paint, the rectangle would
        // still reflect the old scroll offset.
        const auto cursorAt = [box](qsizetype position) {
            box->setCursorPosition(static_cast<int>(position));
            box->grab();  // the line edit scrolls to its cursor when it paints
            return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        };
        // A text wider than the box scrolls to show its end, which shortens
        // the distance from its start.
        const QRect end = cursorAt(box->text().size());
        const QRect start = cursorAt(0);
        // With no scrolling the two cursor positions lie one full text width apart. If a text 180
        // pixels wide had 150 to show in, the end would be seen near 150 and the start near 0, and
        // the check would fail.
        EXPECT_EQ(end.x() - start.x(), box->fontMetrics().horizontalAdvance(box->text()))
            << box->text().toStdString();
    }

    // Checks which controls show in the given state. For a question it also expects no mark to be
    // set, so call it right after the question appears and before any click on a mark.
    void ExpectDisplayState(DisplayState state) {
        const bool question = state == DisplayState::Single || state == DisplayState::Multiple;
        for (int k = 0; k < BoxCount; ++k) EXPECT_EQ(text1(k)->isVisible(), question) << k;
        for (int k = 0; k < MarkCount; ++k) {
            EXPECT_EQ(option1(k)->isVisible(), state == DisplayState::Single) << k;
            EXPECT_EQ(check1(k)->isVisible(), state == DisplayState::Multiple) << k;
            // Both kinds of marks are checked, the hidden kind too, so that a mark left from the
            // question before is noticed. Outside a question the marks are hidden and their state
            // is left open.
            if (question) {
                EXPECT_FALSE(option1(k)->isChecked()) << k;
                EXPECT_FALSE(check1(k)->isChecked()) << k;
            }
        }
        EXPECT_EQ(command1()->isVisible(), question);
        for (const char* name : {"Text2", "Text3", "Text4"}) {
            EXPECT_EQ(resultBox(name)->isVisible(), state == DisplayState::Results) << name;
        }
        EXPECT_TRUE(form.menuBar()->isVisible());
        SaveScreenshot(state);
    }

    // With EXAMDESK_SCREENSHOTS naming a folder, the first sight of each
    // display state is saved there as a PNG, for a person to look at.
    void SaveScreenshot(DisplayState state) {
        const QString folderName = qEnvironmentVariable("EXAMDESK_SCREENSHOTS");
        if (folderName.isEmpty()) return;
        // Indexed by DisplayState, in the order of its declaration.
        static const char* names[] = {"no_test", "single", "multiple", "results"};
        const QString path = QDir(folderName)
                                 .filePath(QString::fromLatin1(names[static_cast<int>(state)]) +
                                           QStringLiteral(".png"));
        // A picture from an earlier run counts as well, so delete the old files to get new ones.
        if (!QFileInfo::exists(path)) form.grab().save(path);
    }
};

TEST_F(RunnerWindowTest, StartsWithNothingButTheMenuBar) {
    ExpectDisplayState(DisplayState::NoTest);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Тест"));
    EXPECT_EQ(command1()->text(), QStringLiteral("Следующий вопрос"));
    // The layout table gives these buttons the design text "Option1", which must not be seen
    // beside the answers.
    for (int k = 0; k < MarkCount; ++k) EXPECT_TRUE(option1(k)->text().isEmpty());
}

TEST_F(RunnerWindowTest, WindowHasAFixedBorderACloseBoxAndItsOwnIcon) {
    const Qt::WindowFlags flags = form.windowFlags();
    // Qt's window types share bits, so a test for Qt::Tool alone would also be true of a plain
    // window. Masking out the type first makes the comparison exact.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // kept out of the taskbar
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // An equal minimum and maximum is what keeps the border from being dragged.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.size(), form.minimumSize());

    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    EXPECT_FALSE(form.windowIcon().pixmap(32, 32).isNull());

    // Qt sets this attribute on a widget that was given a font of its own. Neither the window nor
    // its children may have one, so that they follow the application's font.
    EXPECT_FALSE(form.testAttribute(Qt::WA_SetFont));
    for (QWidget* child : form.findChildren<QWidget*>()) {
        EXPECT_FALSE(child->testAttribute(Qt::WA_SetFont)) << child->objectName().toStdString();
    }
    EXPECT_EQ(form.font(), QApplication::font());
}

TEST_F(RunnerWindowTest, MenuBarHoldsTwoCommandsWithoutShortcuts) {
    const QList<QAction*> actions = form.menuBar()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Открыть"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Выход"));
    for (QAction* action : actions) {
        EXPECT_EQ(action->menu(), nullptr);
        EXPECT_TRUE(action->shortcut().isEmpty());
        // A mnemonic is the letter after an ampersand in the text, which Alt would reach. It is
        // separate from the action's shortcut, so both are checked.
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
    }
}

TEST_F(RunnerWindowTest, EveryControlAtItsPlace) {
    QWidget* client = form.centralWidget();
    EXPECT_EQ(client->size(), QSize(542, 327));  // 8130 x 4905 twips
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the 1 added here and in the next check.
    EXPECT_EQ(client->y(), form.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(form.size(), QSize(542, client->geometry().bottom() + 1));

    struct Place {
        const char* name;
        QRect pixels;
    };
    // Written out in pixels rather than taken from the layout table, so that a wrong entry in the
    // table or in its conversion shows up. At 15 twips to a pixel, Text1(1) at {120, 1680, 3855,
    // 615} becomes {8, 112, 257, 41}.
    const Place places[] = {
        {"Text1(0)", {8, 8, 257, 41}},      {"Text1(1)", {8, 112, 257, 41}},
        {"Text1(2)", {8, 168, 257, 41}},    {"Text1(3)", {8, 224, 257, 41}},
        {"Text1(4)", {8, 280, 257, 41}},    {"Option1(0)", {272, 112, 17, 33}},
        {"Option1(1)", {272, 168, 17, 33}}, {"Option1(2)", {272, 224, 17, 33}},
        {"Option1(3)", {272, 280, 17, 33}}, {"Check1(0)", {272, 112, 33, 41}},
        {"Check1(1)", {272, 168, 33, 41}},  {"Check1(2)", {272, 224, 33, 41}},
        {"Check1(3)", {272, 280, 33, 41}},  {"Command1", {344, 272, 129, 41}},
        {"Text2", {360, 40, 161, 25}},      {"Text3", {360, 104, 161, 33}},
        {"Text4", {320, 160, 217, 33}},
    };
    for (const Place& place : places) {
        auto* widget = control<QWidget>(QString::fromLatin1(place.name));
        // Geometry is relative to the parent, so the places mean what they should only if each
        // control is a direct child of the client area.
        EXPECT_EQ(widget->parentWidget(), client) << place.name;
        EXPECT_EQ(widget->geometry(), place.pixels) << place.name;
    }
    // Design texts that InitSession leaves in the hidden result boxes.
    EXPECT_EQ(resultBox("Text2")->text(), QStringLiteral("Text2"));
    EXPECT_EQ(resultBox("Text3")->text(), QStringLiteral("Text3"));
    EXPECT_TRUE(resultBox("Text4")->text().isEmpty());
    for (int k = 0; k < MarkCount; ++k) EXPECT_TRUE(check1(k)->text().isEmpty());
}

TEST_F(RunnerWindowTest, TabOrderFollowsTheTable) {
    const QStringList expected = {
        "Text1(0)",  "Text1(1)",  "Text1(2)",   "Text1(3)",   "Text1(4)",   "Option1(0)",
        "Command1",  "Text2",     "Text3",      "Text4",      "Check1(0)",  "Check1(1)",
        "Check1(2)", "Check1(3)", "Option1(1)", "Option1(2)", "Option1(3)",
    };
    QStringList order;
    QWidget* widget = text1(0);
    do {
        // The focus chain also runs through hidden widgets and through ones the table does not
        // name. The latter are passed over, while the hidden controls must still stand in their
        // place.
        if (expected.contains(widget->objectName())) order << widget->objectName();
        // The chain is a ring, so the walk ends when it comes back to its first widget. That is
        // why the expected list has to start with Text1(0).
        widget = widget->nextInFocusChain();
    } while (widget != text1(0));
    EXPECT_EQ(order, expected);
}

TEST_F(RunnerWindowTest, BoxesCanBeReadSelectedAndScrolledButNotChanged) {
    std::u32string longQuestion;
    for (int line = 0; line < 30; ++line) longQuestion += U"Строка вопроса\r\n";
    OpenThroughMenu(
        WriteTest({StoredQuestion(false, longQuestion, {U"a", U"b", U"c", U"d"}, U"1")}));
    ExpectDisplayState(DisplayState::Single);

    QPlainTextEdit* question = text1(0);
    EXPECT_EQ(question->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GT(question->verticalScrollBar()->maximum(), 0);
    // Each stored CR LF pair has to show as one line break; 30 lines that each end in one give 30,
    // the last one included.
    EXPECT_EQ(question->toPlainText().count(QLatin1Char('\n')), 30);

    for (int k = 0; k < BoxCount; ++k) {
        QPlainTextEdit* box = text1(k);
        const QString before = box->toPlainText();
        box->setFocus();
        // Typing and Backspace are both tried, because a box could refuse new characters and still
        // let old ones be deleted.
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->toPlainText(), before) << k;
        EXPECT_TRUE(box->isReadOnly()) << k;
    }
    question->setFocus();
    QTest::keyClick(question, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(question->textCursor().hasSelection());
    QTest::keyClick(question, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(question->verticalScrollBar()->value(), question->verticalScrollBar()->maximum());

    for (const char* name : {"Text2", "Text3", "Text4"}) EXPECT_TRUE(resultBox(name)->isReadOnly());
}

TEST_F(RunnerWindowTest, AMillionCharacterQuestionShowsWholeAndScrolls) {
    const std::u32string endless(1'000'000, U'ж');
    OpenThroughMenu(WriteTest({
        StoredQuestion(false, endless, {U"a", U"b", U"c", U"d"}, U"1"),
        StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"),
    }));
    ExpectDisplayState(DisplayState::Single);
    QPlainTextEdit* question = text1(0);
    const QString shown = QString(1'000'000, u'ж');
    EXPECT_EQ(question->toPlainText(), shown);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(question);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Value), shown);

    // Laid out on lines broken anywhere, as wide as the box, down to the end.
    EXPECT_EQ(question->wordWrapMode(), QTextOption::WrapAnywhere);
    // QPlainTextEdit lays its text out as it is needed, so the box is painted before the lines are
    // counted.
    question->grab();
    // The text has no line break, so the first block is the whole of it.
    const QTextLayout* lines = question->document()->firstBlock().layout();
    // More than 1000 lines for a million characters means fewer than 1000 characters to a line on
    // average, so the text was really broken up.
    EXPECT_GT(lines->lineCount(), 1000);
    EXPECT_LE(lines->lineAt(0).naturalTextWidth(), question->viewport()->width());
    question->setFocus();
    QTest::keyClick(question, Qt::Key_End, Qt::ControlModifier);
    // QPlainTextEdit's vertical scroll bar counts lines, not pixels, so this compares with the
    // same kind of number as the line count above.
    EXPECT_GT(question->verticalScrollBar()->maximum(), 1000);
    EXPECT_EQ(question->verticalScrollBar()->value(), question->verticalScrollBar()->maximum());
    // Breaking anywhere is for the box with the endless text; the short answers beside it keep
    // wrapping between words.
    for (int k = 1; k < BoxCount; ++k) {
        EXPECT_EQ(text1(k)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << k;
    }

    // The next question, of ordinary words, wraps between words again.
    ClickMark(option1(0));
    QTest::mouseClick(command1(), Qt::LeftButton);
    EXPECT_EQ(question->toPlainText(), QStringLiteral("Столица России?"));
    EXPECT_EQ(question->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(RunnerWindowTest, OptionButtonsFormOneExclusiveGroup) {
    // The leading 0 opens as a question with one answer and a leading 1 as one with several. The
    // text, the four answers and the key follow, parted by asterisks.
    OpenThroughMenu(WriteTest({StoredLine(U"0Q*a*b*c*d*3*")}));
    ClickMark(option1(0));
    EXPECT_TRUE(option1(0)->isChecked());
    ClickMark(option1(2));
    EXPECT_TRUE(option1(2)->isChecked());
    EXPECT_FALSE(option1(0)->isChecked());
    ClickMark(option1(2));  // a second click keeps it selected
    EXPECT_TRUE(option1(2)->isChecked());
}

TEST_F(RunnerWindowTest, SubmitWithoutSelectionShowsTheErrorBox) {
    OpenThroughMenu(WriteTest({StoredLine(U"0Q*a*b*c*d*3*")}));
    // The title starts as "unset" because the box is expected to have an empty one: an empty title
    // then proves that it was read from a box.
    struct Seen {
        int boxes = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title = QStringLiteral("unset");
        QString text;
        qsizetype buttons = 0;
        bool okButton = false;
        bool modal = false;
    };
    // The handler holds its own reference, so the record lives as long as the handler does.
    auto seen = std::make_shared<Seen>();
    // Set up before the click, since the checks right after the click already read the record: the
    // box has to be seen and closed while the click is still being handled.
    WhenShown<QMessageBox>([seen](QMessageBox* box) {
        ++seen->boxes;
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->buttons = box->buttons().size();
        seen->okButton = box->standardButtons() == QMessageBox::Ok;
        seen->modal = box->isModal();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(command1(), Qt::LeftButton);

    EXPECT_EQ(seen->boxes, 1);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->title.isEmpty());
    EXPECT_EQ(seen->text, QStringLiteral("Вы не выбрали вариант ответа. Выберете его."));
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_TRUE(seen->okButton);
    EXPECT_TRUE(seen->modal);
    EXPECT_EQ(FindShown<QMessageBox>(), nullptr);
    // The refused submit leaves the same question open, with no mark set.
    ExpectDisplayState(DisplayState::Single);
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Q"));
}

TEST_F(RunnerWindowTest, EnterOnTheFocusedSubmitButtonSubmitsOnce) {
    OpenThroughMenu(WriteTest({StoredLine(U"0Q1*a*b*c*d*1*"), StoredLine(U"0Q2*a*b*c*d*1*"),
                               StoredLine(U"0Q3*a*b*c*d*1*")}));
    // Keyboard focus takes effect in an active window, so the focus that the key presses rely on
    // needs this first.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Each new question comes without a mark, and submitting it so would bring up the error box,
    // so a mark is set before every press.
    const auto pressOnSubmit = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        ClickMark(option1(0));
        command1()->setFocus();
        QTest::keyClick(command1(), key, modifiers);
    };
    pressOnSubmit(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Q2"));
    pressOnSubmit(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Q3"));

    // A key held down repeats its press; the button was pressed by the first.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    // The third question has no mark yet, so a submit from this event would not pass unnoticed.
    // sendEvent delivers the event before it returns, and the checks can follow at once.
    QApplication::sendEvent(command1(), &repeated);
    ASSERT_TRUE(command1()->isVisible());
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Q3"));

    pressOnSubmit(Qt::Key_Return, Qt::NoModifier);
    ExpectDisplayState(DisplayState::Results);
    EXPECT_EQ(resultBox("Text2")->text(), QStringLiteral("3 правильных ответов"));
}

TEST_F(RunnerWindowTest, CandidateTakesATestFromStartToResults) {
    ExpectDisplayState(DisplayState::NoTest);
    OpenThroughMenu(WriteTest({
        StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"),
        StoredQuestion(true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"),
        StoredQuestion(false, U"2 + 2 =", {U"3", U"4", U"5", U"22"}, U"2"),
    }));
    ExpectDisplayState(DisplayState::Single);
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Столица России?"));
    EXPECT_EQ(text1(2)->toPlainText(), QStringLiteral("Москва"));
    ClickMark(option1(1));
    QTest::mouseClick(command1(), Qt::LeftButton);

    ExpectDisplayState(DisplayState::Multiple);
    EXPECT_EQ(text1(0)->toPlainText(), QStringLiteral("Чётные числа?"));
    // Clicked in the reverse order of the key "24", so the answer has to count as right whatever
    // the order of the clicks.
    ClickMark(check1(3));
    ClickMark(check1(1));
    QTest::mouseClick(command1(), Qt::LeftButton);

    ExpectDisplayState(DisplayState::Single);
    ClickMark(option1(3));  // wrong
    QTest::mouseClick(command1(), Qt::LeftButton);

    ExpectDisplayState(DisplayState::Results);
    EXPECT_EQ(resultBox("Text2")->text(), QStringLiteral("2 правильных ответов"));
    EXPECT_EQ(resultBox("Text3")->text(), QStringLiteral("1 неправильных ответов"));
    // Two right answers of three are 66.666... percent; the share is cut after two decimals, not
    // rounded to 66,67, and is written with a comma.
    EXPECT_EQ(resultBox("Text4")->text(), QStringLiteral("66,66%"));
    for (const char* name : {"Text2", "Text3", "Text4"}) ExpectWholeTextShown(resultBox(name));

    // A cancelled dialog leaves the results; a new test hides them.
    OpenThroughMenu(QString());
    ExpectDisplayState(DisplayState::Results);
    OpenThroughMenu(WriteTest({StoredLine(U"1Q*a*b*c*d*1*")}));
    ExpectDisplayState(DisplayState::Multiple);
    // The share from the test before must not stay in its hidden box.
    EXPECT_TRUE(resultBox("Text4")->text().isEmpty());
}

TEST_F(RunnerWindowTest, LongCountsWidenTheirBoxesToTheLeft) {
    // The texts are set through the view's interface, which allows counts that no test could reach
    // by being taken.
    QuizView& view = form;
    // The last one is the largest signed 64-bit number, the widest count of that type.
    for (const char* count : {"1", "123", "9223372036854775807"}) {
        view.setResultText(ResultBox::RightCount,
                           QString::fromLatin1(count) + QStringLiteral(" правильных ответов"));
        view.setResultText(ResultBox::WrongCount,
                           QString::fromLatin1(count) + QStringLiteral(" неправильных ответов"));
        QLineEdit* right = resultBox("Text2");
        QLineEdit* wrong = resultBox("Text3");
        ExpectWholeTextShown(right);
        ExpectWholeTextShown(wrong);
        // QRect::right() is the last column inside: 360 + 161 - 1 = 520.
        EXPECT_EQ(right->geometry().right(), 520);  // the table's right edge
        EXPECT_EQ(wrong->geometry().right(), 520);
        // The two boxes keep a common left edge, although the text about wrong answers is the
        // longer one. Widening for one text therefore moves both boxes.
        EXPECT_EQ(right->geometry().left(), wrong->geometry().left());
        EXPECT_LE(right->geometry().left(), 360);
        EXPECT_EQ(right->geometry().top(), 40);
        EXPECT_EQ(wrong->geometry().height(), 33);
    }
}

// The program's event loop ends once the window closes, through "Выход" or
// through the close box.
TEST_F(RunnerWindowTest, ClosingTheWindowEndsTheEventLoop) {
    const std::function<void()> closings[] = {
        [this] { ClickMenu("Exit"); },
        [this] { form.close(); },
    };
    for (const auto& closeWindow : closings) {
        // The pass before has closed the window, so it is shown again for each way of closing it.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTimer loopWentOn;
        loopWentOn.setSingleShot(true);
        // Keeps a loop that does not end from hanging the run: after 5 seconds it exits with 1,
        // which the check for 0 reports.
        QObject::connect(&loopWentOn, &QTimer::timeout, [] { QApplication::exit(1); });
        loopWentOn.start(5000);
        // Queued so that it runs inside exec(). Closing the window before the loop starts would
        // give the loop nothing to end it.
        QTimer::singleShot(0, closeWindow);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(form.isVisible());
    }
}

// The window keeps every attempt beside its test, without a word to the
// candidate: one taken to its results, one left through "Выход".
TEST_F(RunnerWindowTest, EveryAttemptIsKeptBesideTheTest) {
    const QString test = WriteTest({
        StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"),
        StoredQuestion(true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"),
    });
    OpenThroughMenu(test);
    ClickMark(option1(1));
    QTest::mouseClick(command1(), Qt::LeftButton);
    // Half of the key "24" does not count as right, so this attempt ends with one right answer of
    // two and a share of 50%.
    ClickMark(check1(1));
    QTest::mouseClick(command1(), Qt::LeftButton);
    ExpectDisplayState(DisplayState::Results);
    // Opening the same file again starts a second attempt, which is left before any answer is
    // submitted.
    OpenThroughMenu(test);
    ClickMenu("Exit");

    const QString results = QDir(folder.path()).filePath(QStringLiteral("тест.results"));
    const auto back = journal::testing::ReadAll({results});
    EXPECT_TRUE(back.skipped.empty());
    // Has to stop the test on failure, since both attempts are indexed below.
    ASSERT_EQ(back.attempts.size(), 2u);
    // Both started within a second: which comes first is open.
    const bool finishedFirst = back.attempts[0].ending == journal::AttemptEnding::Finished;
    const journal::Attempt& taken = back.attempts[finishedFirst ? 0 : 1];
    const journal::Attempt& left = back.attempts[finishedFirst ? 1 : 0];
    EXPECT_EQ(taken.testName, QStringLiteral("тест.kvt"));
    EXPECT_EQ(taken.ending, journal::AttemptEnding::Finished);
    EXPECT_EQ(taken.share, QStringLiteral("50%"));
    ASSERT_EQ(taken.questions.size(), 2u);
    EXPECT_EQ(taken.questions[1].key, QStringLiteral("24"));
    // The marks are kept as given, beside the key, so a partly right answer can be told from the
    // record.
    EXPECT_EQ(taken.questions[1].marks, QStringLiteral("2"));
    EXPECT_EQ(left.ending, journal::AttemptEnding::CutShort);
    // A question enters the record once it is submitted, so an attempt left at its first question
    // has none.
    EXPECT_TRUE(left.questions.empty());
    EXPECT_EQ(FindShown<QMessageBox>(), nullptr);
}

}  // namespace
}  // namespace examdesk
