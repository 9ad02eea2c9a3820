// The editor window over its session: display states, keys, focus, the
// close box and the message boxes, all through the real widgets.
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWindow>

#include "editor/test_support/editor_session_support.h"
#include "editor/test_support/editor_window_fixture.h"

namespace examforge::testing {
namespace {

// The composing mode with one answer allowed: options shown, checks hidden, Command2 and Command3
// in place of Command1 and Command4. It is compared as a whole with snapshot(), so a new control
// or another order of its lines has to be entered here too.
const QStringList StartState = {
    "Frame1 shown",
    "Frame2 shown",
    "Frame3 shown",
    "Frame4 shown",
    "Frame5 shown",
    "Text1(0) shown \"\"",
    "Text1(1) shown \"\"",
    "Text1(2) shown \"\"",
    "Text1(3) shown \"\"",
    "Text1(4) shown \"\"",
    "Option1(0) shown unmarked",
    "Option1(1) shown unmarked",
    "Option1(2) shown unmarked",
    "Option1(3) shown unmarked",
    "Check1(0) hidden unmarked",
    "Check1(1) hidden unmarked",
    "Check1(2) hidden unmarked",
    "Check1(3) hidden unmarked",
    "Command1 hidden",
    "Command2 shown",
    "Command3 shown",
    "Command4 hidden",
    "Command5 shown",
    "Command6 shown",
    "Command7 shown",
    "focus Text1(0)",
    "window shown",
};

// Starts the editor for each test, so the tests begin with a running session. The test of the
// first paint uses EditorWindowTest directly, because it has to see the time before that.
class EditorWindowSessionTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startEditor();
    }

    // Fills the question and all answers but marks none, so a commit after it still needs a marked
    // answer.
    void fillQuestion() {
        for (int k = 0; k < BoxCount; ++k) typeInto(k, QStringLiteral("текст %1").arg(k));
    }

    // Names the visible controls in layout order: options, checks, then buttons. Callers that care
    // only about which ones are shown sort the result.
    QStringList shownMarksAndButtons() {
        QStringList shown;
        const auto add = [&](const auto& controls) {
            for (const layout::Control& c : controls) {
                if (control(c.name)->isVisible()) shown << QString::fromUtf8(c.name);
            }
        };
        add(layout::Options);
        add(layout::Checks);
        add(layout::Buttons);
        return shown;
    }

    // Presses Tab from the question box until the focus is back there and returns the names of the
    // stops, the question box first.
    QStringList focusCycle() {
        ensureActive();
        box(0)->setFocus();
        QStringList visited;
        // The bound ends the loop if the focus never returns. The longest cycle expected in this
        // file has 14 stops: five boxes, two buttons, four checks and three more buttons.
        for (int i = 0; i < 20; ++i) {
            // Noted before the key is pressed, so the start is in the list and the return to it is
            // not.
            visited << QApplication::focusWidget()->objectName();
            press(Qt::Key_Tab);
            if (QApplication::focusWidget() == box(0)) break;
        }
        return visited;
    }
};

TEST_F(EditorWindowSessionTest, RestartLooksExactlyAsRightAfterStart) {
    EXPECT_EQ(snapshot(), StartState);

    // Editing mode, multiple-answer marks, texts: all of it goes.
    openEmptySourceTest();
    fillQuestion();
    // Leaves marks in both sets of controls: a tick among the checks, then, back in the mode for
    // one answer, a selected option. The restart has to clear the hidden tick as well.
    click("Command6");
    click("Check1(1)");
    click("Command5");
    click("Option1(2)");
    // Guards the test itself: if nothing had changed, the comparison after the restart would prove
    // nothing.
    ASSERT_NE(snapshot(), StartState);

    // The answer is queued before the key is pressed, because the message box runs inside the key
    // press and would otherwise find no answer.
    answerMessage(QMessageBox::Yes);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(snapshot(), StartState);
    EXPECT_FALSE(session_->editingExisting());
    EXPECT_EQ(stagingBytes(), QByteArray());

    // The dialog of a window loaded anew offers no file, and lists tests.
    answerFileDialog(std::nullopt);
    press(Qt::Key_S, Qt::ControlModifier);
    // The first dialog belongs to openEmptySourceTest, the second to the save just cancelled.
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_TRUE(OfferedNoFile(dialogs_[1]));
    EXPECT_EQ(dialogs_[1].filters, QStringList{QStringLiteral("Файлы тестирований (*.kvt)")});
}

TEST_F(EditorWindowSessionTest, ModeButtonsAndOpeningSwitchTheDisplayStates) {
    const QStringList options = {"Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)"};
    const QStringList checks = {"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)"};
    // Works out the visible controls from two independent choices: the answer mode picks options
    // or checks, the editing mode picks Command1 and Command4 or Command2 and Command3. At the
    // start both are false, which gives the four options, Command2, Command3 and the three shared
    // buttons.
    const auto expected = [&](bool editing, bool multiple) {
        QStringList shown = multiple ? checks : options;
        shown << (editing ? QStringList{"Command1", "Command4"}
                          : QStringList{"Command2", "Command3"});
        shown << QStringList{"Command5", "Command6", "Command7"};
        shown.sort();
        return shown;
    };
    // The steps build on each other in one window, so their order matters. "again" shows that a
    // second click on the same mode button does not switch back, and "Открыть" that opening a test
    // leaves the mode for several answers.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool editing;
        bool multiple;
    };
    const Step steps[] = {
        {"start", [] {}, false, false},
        {"Множество вариантов", [&] { click("Command6"); }, false, true},
        {"again", [&] { click("Command6"); }, false, true},
        {"Один вариант ответа", [&] { click("Command5"); }, false, false},
        {"Множество вариантов", [&] { click("Command6"); }, false, true},
        {"Открыть", [&] { openEmptySourceTest(); }, true, false},
        {"Множество вариантов", [&] { click("Command6"); }, true, true},
        {"Один вариант ответа", [&] { click("Command5"); }, true, false},
        {"Множество вариантов", [&] { click("Command6"); }, true, true},
    };
    for (const Step& step : steps) {
        step.act();
        QStringList shown = shownMarksAndButtons();
        // Both lists are sorted, so the comparison is about which controls are shown, not about
        // their order.
        shown.sort();
        EXPECT_EQ(shown, expected(step.editing, step.multiple)) << step.what;
        for (int k = 0; k < BoxCount; ++k) EXPECT_TRUE(box(k)->isVisible());
        for (const layout::Control& frame : layout::Frames) {
            EXPECT_TRUE(control(frame.name)->isVisible());
        }
    }
}

TEST_F(EditorWindowSessionTest, FunctionKeysMarkAnswersWhileATextBoxHasTheFocus) {
    typeInto(2, QStringLiteral("ответ"));
    const int keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    for (int n = 0; n < MarkCount; ++n) {
        press(keys[n]);
        // Exactly the option of the key just pressed is selected; the one from the round before
        // has lost its mark.
        for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.isOptionSelected(k), k == n);
    }
    click("Command6");
    // The click on the mode button may have moved the focus, and the keys are to be tested from
    // within a text box.
    box(2)->setFocus();
    press(Qt::Key_F4);
    press(Qt::Key_F2);
    press(Qt::Key_F3);
    // With several answers allowed, a key toggles its mark. F3 is pressed twice and ends unticked,
    // while F4 and F2 stay ticked, which gives 0, 1, 0, 1.
    press(Qt::Key_F3);
    const int ticked[] = {0, 1, 0, 1};
    for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.checkState(k), ticked[k]) << k;
    // The options kept their mark while hidden.
    EXPECT_TRUE(window_.isOptionSelected(3));
    EXPECT_EQ(box(2)->toPlainText(), QStringLiteral("ответ"));
    EXPECT_EQ(QApplication::focusWidget(), box(2));
}

// Every shortcut is tried in every text box, as a box with the focus could take the key for
// itself. All dialogs are refused or cancelled, so the text has to survive each round.
TEST_F(EditorWindowSessionTest, MenuShortcutsWorkInATextBoxAndLeaveItsText) {
    struct Case {
        int key;
        std::function<void()> expect;  // queues the answer to what the key opens
    };
    const Case cases[] = {
        {Qt::Key_N, [&] { answerMessage(QMessageBox::No); }},
        {Qt::Key_E, [&] { answerMessage(QMessageBox::No); }},
        {Qt::Key_S, [&] { answerFileDialog(std::nullopt); }},
        {Qt::Key_O, [&] { answerFileDialog(std::nullopt); }},
    };
    for (int k = 0; k < BoxCount; ++k) {
        typeInto(k, QStringLiteral("строка"));
        for (const Case& c : cases) {
            c.expect();
            press(c.key, Qt::ControlModifier);
            EXPECT_EQ(box(k)->toPlainText(), QStringLiteral("строка")) << k;
        }
    }
    // For each box, Ctrl+N and Ctrl+E ask the close question, and Ctrl+S and Ctrl+O open a file
    // dialog: two of each kind per box.
    ASSERT_EQ(messages_.size(), 2u * BoxCount);
    for (const SeenMessage& message : messages_) EXPECT_EQ(message.text, CloseQuestion);
    ASSERT_EQ(dialogs_.size(), 2u * BoxCount);
    // Follows the order of the cases: the save dialog of Ctrl+S comes before the open dialog of
    // Ctrl+O.
    EXPECT_EQ(dialogs_[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(dialogs_[1].mode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(EditorWindowSessionTest, EnterInsertsALineBreakAndPressesNoButton) {
    for (int k = 0; k < BoxCount; ++k) {
        typeInto(k, QStringLiteral("первая"));
        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        // The second typeInto goes on where the cursor stands and replaces nothing. Two Enter keys
        // therefore leave one empty line between the words.
        typeInto(k, QStringLiteral("третья"));
        // window_.text gives line breaks as CRLF, the form the session receives.
        EXPECT_EQ(window_.text(k), QStringLiteral("первая\r\n\r\nтретья"));
    }
    // No commit ran and no dialog showed (the fixture fails on any dialog).
    EXPECT_EQ(stagingBytes(), QByteArray());
    // Command1 belongs to the editing mode, so its absence shows that the mode has not changed
    // either.
    EXPECT_FALSE(control("Command1")->isVisible());
}

TEST_F(EditorWindowSessionTest, EnterOnAFocusedButtonPressesItOnce) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    int committed = 0;
    for (const Key& enter :
         {Key{Qt::Key_Return, Qt::NoModifier}, Key{Qt::Key_Enter, Qt::KeypadModifier}}) {
        fillQuestion();
        click("Option1(0)");
        control("Command2")->setFocus();
        // Expects one line after the first key and two after the second. A double press would try
        // to commit the emptied window.
        QTest::keyClick(control("Command2"), enter.key, enter.modifiers);
        // One commit: one more line, the window emptied for the next question.
        EXPECT_EQ(stagingBytes().count("\r\n"), ++committed) << enter.key;
        EXPECT_EQ(window_.text(QuestionBox), QString()) << enter.key;
    }
    control("Command6")->setFocus();
    // The same key on a mode button has to act as a click there too: the checks take the place of
    // the options.
    QTest::keyClick(control("Command6"), Qt::Key_Return);
    EXPECT_TRUE(control("Check1(0)")->isVisible());
    EXPECT_FALSE(control("Option1(0)")->isVisible());
}

TEST_F(EditorWindowSessionTest, TypingGoesToTheQuestionBoxAfterACommitAndAfterCreate) {
    // Keys typed wherever the focus is.
    const auto typeAtFocus = [&](const char* text) {
        ensureActive();
        // Sends the keys to whichever widget has the focus, not to a named box; only so does the
        // text show where the focus went.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    };
    fillQuestion();
    click("Option1(0)");
    control("Command2")->setFocus();  // where the click puts it
    click("Command2");
    ASSERT_EQ(stagingBytes().count("\r\n"), 1);
    typeAtFocus("next");
    EXPECT_EQ(window_.text(QuestionBox), QStringLiteral("next"));

    // "Создать", from its menu item and by its shortcut.
    const std::pair<const char*, std::function<void()>> creates[] = {
        {"menu item",
         [&] {
             auto* menu = control<QMenu>("Файл");
             auto* item = window_.findChild<QAction*>(QStringLiteral("Create"));
             menu->popup(window_.mapToGlobal(QPoint(20, 20)));
             // The popup has to be on screen before the item's position is used for a click. A
             // failed ASSERT leaves only this lambda, not the test.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
         }},
        {"Ctrl+N", [&] { press(Qt::Key_N, Qt::ControlModifier); }},
    };
    for (const auto& [how, create] : creates) {
        // Puts the focus in an answer box, so that the restart really has to move it to the
        // question box.
        typeInto(2, QStringLiteral("ответ"));
        answerMessage(QMessageBox::Yes);  // unsaved questions are lost
        create();
        typeAtFocus("new");
        EXPECT_EQ(window_.text(QuestionBox), QStringLiteral("new")) << how;
        EXPECT_EQ(window_.text(2), QString()) << how;
    }
    // One close question for each of the two ways to create a test.
    EXPECT_EQ(messages_.size(), 2u);
}

// The place of the buttons depends on the mode: while composing, Command2 and Command3 come before
// the marks; while editing, Command1 and Command4 come after them.
TEST_F(EditorWindowSessionTest, TabFollowsTheOrderOfTheShownControls) {
    const QStringList boxes = {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)"};
    const QStringList checks = {"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)"};
    const QStringList modeButtons = {"Command5", "Command6", "Command7"};
    const QStringList composing = {"Command2", "Command3"};
    const QStringList editing = {"Command1", "Command4"};

    // The exclusive option group is one stop: its selected button, the
    // first while none was ever selected.
    EXPECT_EQ(focusCycle(), boxes + composing + QStringList{"Option1(0)"} + modeButtons);
    click("Command6");
    // Unlike the options, each check is a stop of its own, so the cycle grows by three stops.
    EXPECT_EQ(focusCycle(), boxes + composing + checks + modeButtons);
    // Opening a test also returns to one answer, which is why the next cycle has a single option
    // stop again.
    openEmptySourceTest();
    EXPECT_EQ(focusCycle(), boxes + QStringList{"Option1(0)"} + editing + modeButtons);
    click("Option1(2)");
    EXPECT_EQ(focusCycle(), boxes + QStringList{"Option1(2)"} + editing + modeButtons);
    // Tab never types a tab.
    for (int k = 0; k < BoxCount; ++k) EXPECT_EQ(box(k)->toPlainText(), QString());
}

// Down moves the focus inside the group, and the selection goes with it: from option 1 through 2
// to 3, where option 3 alone is selected.
TEST_F(EditorWindowSessionTest, ArrowKeysMoveWithinTheOptionGroup) {
    click("Option1(1)");
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), control("Option1(2)"));
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), control("Option1(3)"));
    for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.isOptionSelected(k), k == 3) << k;
}

TEST_F(EditorWindowSessionTest, CloseBoxAnsweredNoKeepsEverythingAndYesCloses) {
    fillQuestion();
    window_.selectOption(1);
    click("Command2");  // one committed question
    fillQuestion();
    // The second question stays uncommitted and in the mode for several answers, so that the
    // snapshot holds texts, a tick and a display state that a refused close could lose.
    click("Command6");
    click("Check1(3)");
    const QStringList before = snapshot();
    const QByteArray staged = stagingBytes();
    ASSERT_FALSE(staged.isEmpty());
    QSignalSpy closedForGood(&window_, &Form2::closedForGood);

    answerMessage(QMessageBox::No);
    // Closes through the native window, as the close box does, and not through a session call. The
    // result is false because the answer No rejects the close.
    EXPECT_FALSE(window_.windowHandle()->close());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stagingBytes(), staged);

    answerMessage(QMessageBox::Yes);
    EXPECT_TRUE(window_.windowHandle()->close());
    EXPECT_FALSE(window_.isVisible());
    // wait runs the event loop for up to a second and counts only a signal sent in that time, so
    // closedForGood has to come after close() has returned.
    EXPECT_TRUE(closedForGood.wait(1000));
    EXPECT_FALSE(QFile::exists(session_->stagingFilePath()));

    ASSERT_EQ(messages_.size(), 2u);
    for (const SeenMessage& message : messages_) {
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_EQ(message.title, QString());
        EXPECT_EQ(message.text, CloseQuestion);
        EXPECT_EQ(message.buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

// The menu path to the same end: Ctrl+E has to ask the question and, on Yes, finish with
// closedForGood just as the close box does.
TEST_F(EditorWindowSessionTest, ExitAnsweredYesClosesForGood) {
    QSignalSpy closedForGood(&window_, &Form2::closedForGood);
    answerMessage(QMessageBox::Yes);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(closedForGood.wait(1000));
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(EditorWindowSessionTest, RefusedQuestionShowsItsMessageBox) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString text;
    };
    // The cases share one window and run in this order. In the first, answers and mark are both
    // missing and the message about empty fields wins; in the second all texts are there, so the
    // missing mark is what remains.
    const Case cases[] = {
        {"an empty answer", [&] { typeInto(0, QStringLiteral("вопрос")); },
         QStringLiteral("Вы не ввели вопрос или ответы.Для успешного создания вопроса заполните "
                        "все поля.")},
        {"no option selected", [&] { fillQuestion(); },
         QStringLiteral("Вы не ввели правильный вариант ответа.Для успешного создания вопроса "
                        "выберете вариант,который нужно считать правильным")},
    };
    for (const Case& c : cases) {
        c.prepare();
        control("Command2")->setFocus();  // where the click puts it
        // The snapshot includes the focus, so it is taken after the focus has been moved to the
        // button.
        const QStringList before = snapshot();
        answerMessage(QMessageBox::Ok);
        click("Command2");
        // Has to stop the test when no message came, since back() on an empty list is undefined.
        ASSERT_FALSE(messages_.empty()) << c.what;
        EXPECT_EQ(messages_.back().icon, QMessageBox::Critical) << c.what;
        EXPECT_EQ(messages_.back().title, QStringLiteral("Ошибка!")) << c.what;
        EXPECT_EQ(messages_.back().text, c.text) << c.what;
        EXPECT_EQ(messages_.back().buttons, QMessageBox::Ok) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(stagingBytes(), QByteArray());
}

// "Открыть", then "Сохранить" at once under the name offered, the test's
// own: the test stays as it was and the message box says why. With
// EXAMFORGE_SCREENSHOTS naming a folder, the box is saved there.
TEST_F(EditorWindowSessionTest, SavingNoQuestionOverTheOpenedTestShowsWhyAndKeepsIt) {
    const QString source = path(QStringLiteral("физика.kvt"));
    // Two questions, so that keeping the file is worth checking: nothing is committed in this
    // test, and an empty save would otherwise replace both.
    WriteTestFile(source, {StoredLine(PlainRecord(false, TextsOf(1), QStringLiteral("2"))),
                           StoredLine(PlainRecord(true, TextsOf(2), QStringLiteral("13")))});
    const QByteArray before = FileBytes(source);
    answerFileDialog(source);
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(box(QuestionBox)->toPlainText(), TextsOf(1)[QuestionBox]);

    // The click on Command4 opens two boxes in turn, first the file dialog and then the refusal,
    // so both answers are queued beforehand.
    answerFileDialog(source);
    // The callback gets the message box while it is still shown, which is the only time its
    // picture can be taken.
    answerMessage(QMessageBox::Ok, [](QMessageBox& shown) {
        const QString folder = qEnvironmentVariable("EXAMFORGE_SCREENSHOTS");
        if (!folder.isEmpty()) shown.grab().save(QDir(folder).filePath("no_question_over.png"));
    });
    click("Command4");
    ASSERT_EQ(dialogs_.size(), 2u);
    // Compared as QFileInfo, so that two spellings of the same path count as equal.
    EXPECT_EQ(QFileInfo(dialogs_[1].offered), QFileInfo(source));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages_[0].title, QStringLiteral("Ошибка!"));
    EXPECT_EQ(messages_[0].text, NoQuestionOver(QStringLiteral("физика.kvt")));
    EXPECT_EQ(messages_[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(FileBytes(source), before);
    EXPECT_TRUE(control("Command4")->isVisible());  // still editing
}

TEST_F(EditorWindowSessionTest, MenuItemsClickedCallTheirOperations) {
    struct Case {
        const char* menu;
        const char* item;
        std::function<void()> expect;  // queues the answer to what the item opens
        std::function<void()> check;
    };
    const auto optionSelected = [&](int index) {
        // The index is captured by value, because the returned check runs long after this call has
        // ended and its parameter is gone.
        return [&, index] {
            for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.isOptionSelected(k), k == index);
        };
    };
    // Every question is answered No and every dialog cancelled, so the window stays open and
    // usable for the next item. The option items open nothing and are judged by the marks they
    // leave.
    const Case cases[] = {
        {"Файл", "Create", [&] { answerMessage(QMessageBox::No); }, [] {}},
        {"Файл", "Сохранить", [&] { answerFileDialog(std::nullopt); }, [] {}},
        {"Файл", "open", [&] { answerFileDialog(std::nullopt); }, [] {}},
        {"Файл", "Выход", [&] { answerMessage(QMessageBox::No); }, [] {}},
        {"Правильныйответ", "№1", [] {}, optionSelected(0)},
        {"Правильныйответ", "№2", [] {}, optionSelected(1)},
        {"Правильныйответ", "№3", [] {}, optionSelected(2)},
        {"Правильныйответ", "№4", [] {}, optionSelected(3)},
    };
    for (const Case& c : cases) {
        ensureActive();
        auto* menu = control<QMenu>(c.menu);
        auto* item = window_.findChild<QAction*>(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        // Counts the item's own signal, so a click that misses the item is told apart from an
        // operation that did nothing.
        QSignalSpy triggered(item, &QAction::triggered);
        c.expect();
        menu->popup(window_.mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_EQ(triggered.count(), 1) << c.item;
        c.check();
    }
    ASSERT_EQ(messages_.size(), 2u);
    ASSERT_EQ(dialogs_.size(), 2u);
    // Two of the items open file dialogs, and "Сохранить" stands before "open" in the list.
    EXPECT_EQ(dialogs_[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(dialogs_[1].mode, QFileDialog::AcceptOpen);
    EXPECT_TRUE(window_.isVisible());
}

TEST_F(EditorWindowSessionTest, CommitAndSaveButtonsCallTheirOperations) {
    fillQuestion();
    click("Option1(0)");
    click("Command2");  // "Ещё один вопрос": the question goes to the staging file
    EXPECT_EQ(stagingBytes().count("\r\n"), 1);
    EXPECT_EQ(window_.text(0), QString());

    fillQuestion();
    click("Option1(1)");
    // The cancelled dialog keeps the window running, so the test can go on to the editing mode.
    answerFileDialog(std::nullopt);
    click("Command3");  // "Готово": asks for the test's name first
    openEmptySourceTest();
    answerFileDialog(std::nullopt);
    click("Command4");  // "Сохранить": asks for the test's name
    ASSERT_EQ(dialogs_.size(), 3u);
    EXPECT_EQ(dialogs_[0].mode, QFileDialog::AcceptSave);
    // The dialog at index 1 came from openEmptySourceTest, so the one of Command4 is the third.
    EXPECT_EQ(dialogs_[2].mode, QFileDialog::AcceptSave);
    EXPECT_TRUE(control("Command4")->isVisible());
}

// The staging file waits for the window's first paint and is taken right
// after it, with no event from the author needed.
TEST_F(EditorWindowTest, TakesTheStagingFileRightAfterTheFirstPaint) {
    // Built step by step and not through startEditor, so that the state between load and the first
    // paint can be looked at.
    session_ = std::make_unique<EditorSession>(window_, places_);
    window_.attach(*session_);
    window_.load();
    // No event has been processed since load, so the window cannot have been painted and the
    // session holds no file yet.
    EXPECT_TRUE(session_->stagingFilePath().isEmpty());
    const QString programFile = QDir(places_.programFolder).filePath(QStringLiteral("ASD.txt"));
    // qWaitFor runs the event loop until the path appears or its time is up; the paint and the
    // step that takes the file happen in there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session_->stagingFilePath() == programFile; }));
    EXPECT_TRUE(QFile::exists(programFile));
}

// Fed values, over and over: the shuffle's draws come out as they say.
class FedRandomSource : public RandomSource {
  public:
    explicit FedRandomSource(std::vector<double> values) : values_(std::move(values)) {}
    // Does nothing, so that seeding cannot disturb the fixed sequence.
    void SeedFromClock() override {}
    // Starts again at the front after the last value: with four values, the fifth draw returns the
    // first one. The list must not be empty, since its size is the divisor.
    double Next() override { return values_[next_++ % values_.size()]; }

  private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

class EditorWindowShuffleTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // Fixed draws make the shuffled order the same in every run, which the check for a changed
        // order relies on.
        startEditor(std::make_unique<FedRandomSource>(std::vector<double>{0.9, 0.0, 0.4, 0.7}));
    }
};

TEST_F(EditorWindowShuffleTest, ShuffleButtonMovesTheAnswersWithTheirMarks) {
    const QStringList answers = {"один", "два", "три", "четыре"};
    typeInto(0, QStringLiteral("вопрос"));
    for (int n = 1; n <= 4; ++n) typeInto(n, answers[n - 1]);
    click("Option1(2)");  // "три" is correct
    click("Command7");

    QStringList shuffled;
    for (int n = 1; n <= 4; ++n) shuffled << window_.text(n);
    // One of the 24 orders of four answers is the original one, so with real random numbers this
    // check could fail by chance. Other fed values have to be chosen with this in mind.
    EXPECT_NE(shuffled, answers);
    QStringList sorted = shuffled;
    sorted.sort();
    QStringList expected = answers;
    expected.sort();
    // Equal once sorted: no answer was lost, doubled or altered, whatever order the draws gave.
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(window_.text(0), QStringLiteral("вопрос"));
    for (int k = 0; k < MarkCount; ++k) {
        // Entry k of shuffled is text box k + 1 and belongs to option k. If "три" lands in the
        // first answer box, for example, option 0 has to be selected and the other three not.
        EXPECT_EQ(window_.isOptionSelected(k), shuffled[k] == QStringLiteral("три")) << k;
    }
}

}  // namespace
}  // namespace examforge::testing
