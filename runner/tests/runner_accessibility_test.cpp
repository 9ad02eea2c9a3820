// The runner window as a screen reader meets it, through QAccessible: the
// name and role of every shown control in each display state (a mark's name
// following its question's answer), names that tell the controls apart,
// read-only boxes, the order of the nodes, and a focus that can be seen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "qtcommon/test_support/accessible_tree.h"
#include "runner/runner_window.h"
#include "runner/test_support/window_fixture.h"

namespace examdesk {
namespace {

using qtcommon::testing::AccessibleNode;
using qtcommon::testing::DisplayState;
using qtcommon::testing::ExpectFocusSeenAtEveryTabStop;
using qtcommon::testing::ExpectNamesTellNodesApart;
using qtcommon::testing::FocusableNodes;
using qtcommon::testing::FocusChain;
using qtcommon::testing::InEveryDisplayState;
using qtcommon::testing::NamedNodes;
using qtcommon::testing::ShownNodes;
using testing::StoredQuestion;

const QStringList Menus = {"MenuItem Открыть", "MenuItem Выход"};
const QStringList Boxes = {"EditableText Вопрос", "EditableText Ответ 1", "EditableText Ответ 2",
                           "EditableText Ответ 3", "EditableText Ответ 4"};
const QStringList Submit = {"Button Следующий вопрос"};
const QStringList Results = {"EditableText Правильных ответов", "EditableText Неправильных ответов",
                             "EditableText Доля правильных ответов"};

// The marks of one question, in tab order: the first option button before
// the submit button, the others after the check boxes.
QStringList Marks(const char* role, const QStringList& answers) {
    QStringList marks;
    for (qsizetype k = 0; k < answers.size(); ++k) {
        marks << QStringLiteral("%1 Ответ %2: %3")
                     .arg(QLatin1String(role))
                     .arg(k + 1)
                     .arg(answers[k]);
    }
    return marks;
}

class RunnerAccessibilityTest : public testing::RunnerWindowFixture {
  protected:
    void SetUp() override {
        RunnerWindowFixture::SetUp();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // "Открыть", with the file typed into the real dialog.
    void openTest(const QString& path) {
        OpenThroughMenu(path);
        // The desktop gives the activation back to the window once the
        // dialog has closed; offscreen there is no one to do it.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form; }));
    }

    void submit(const char* mark) {
        control<QAbstractButton>(QString::fromLatin1(mark))->click();
        QTest::mouseClick(control<QAbstractButton>(QStringLiteral("Command1")), Qt::LeftButton);
    }

    // No test; a single-answer, a multiple-answer and again a single-answer
    // question; the results.
    std::vector<DisplayState> displayStates() {
        const QString path = WriteTest({
            StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"},
                           U"2"),
            StoredQuestion(true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"),
            StoredQuestion(false, U"2 + 2 =", {U"3", U"4", U"5", U""}, U"2"),
        });
        const auto single = [](const QStringList& answers) {
            const QStringList options = Marks("RadioButton", answers);
            return Boxes + options.first(1) + Submit + options.sliced(1);
        };
        return {
            {"no test", [] {}, Menus},
            {"single", [this, path] { openTest(path); },
             Menus + single({"Казань", "Москва", "Омск", "Тверь"})},
            {"multiple", [this] { submit("Option1(1)"); },
             Menus + Boxes + Submit + Marks("CheckBox", {"1", "2", "3", "4"})},
            {"single again", [this] { submit("Check1(1)"); }, Menus + single({"3", "4", "5", ""})},
            {"results", [this] { submit("Option1(1)"); }, Menus + Results},
        };
    }

    // Runs `check` in every display state, entered one after the other.
    // With EXAMDESK_SCREENSHOTS naming a folder, the window is saved there in
    // each state.
    void inEveryDisplayState(const std::function<void(const DisplayState&)>& check) {
        InEveryDisplayState(&form, displayStates(), check,
                            qEnvironmentVariable("EXAMDESK_SCREENSHOTS"));
    }

    std::vector<AccessibleNode> shownNodes() { return ShownNodes(&form); }

    QStringList focusChain() { return FocusChain(&form, control(QStringLiteral("Text1(0)"))); }
};

TEST_F(RunnerAccessibilityTest, EveryShownControlHasItsNameAndRole) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name),
              QStringLiteral("Тест"));
    inEveryDisplayState(
        [&](const DisplayState& state) { EXPECT_EQ(NamedNodes(&form), state.named); });
}

TEST_F(RunnerAccessibilityTest, NoTwoShownControlsShareANameAndEveryFocusStopHasOne) {
    inEveryDisplayState([&](const DisplayState&) { ExpectNamesTellNodesApart(&form); });
}

TEST_F(RunnerAccessibilityTest, EveryShownBoxSaysItIsReadOnly) {
    inEveryDisplayState([&](const DisplayState&) {
        for (const AccessibleNode& node : shownNodes()) {
            if (node.node->role() != QAccessible::EditableText) continue;
            EXPECT_TRUE(node.node->state().readOnly) << node.objectName().toStdString();
        }
    });
}

TEST_F(RunnerAccessibilityTest, NodesFollowTheTabOrder) {
    inEveryDisplayState(
        [&](const DisplayState&) { EXPECT_EQ(FocusableNodes(&form), focusChain()); });
}

// Each Tab stop looks different with the focus than without it, text boxes
// also while their caret is out. With EXAMDESK_SCREENSHOTS naming a folder,
// the window is saved there at each stop, for a person to look at.
TEST_F(RunnerAccessibilityTest, FocusIsVisibleAtEveryTabStop) {
    const QString folderName = qEnvironmentVariable("EXAMDESK_SCREENSHOTS");
    for (auto* box : form.findChildren<QPlainTextEdit*>()) box->setCursorWidth(0);
    inEveryDisplayState([&](const DisplayState& state) {
        const QStringList chain = focusChain();
        if (chain.isEmpty()) return;  // no test: nothing to focus
        ExpectFocusSeenAtEveryTabStop(
            &form, control(chain.first()),
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, folderName,
            QString::fromUtf8(state.name));
    });
}

}  // namespace
}  // namespace examdesk
