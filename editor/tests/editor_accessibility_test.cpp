// The editor window as a screen reader meets it, through QAccessible: the
// name and role of every shown control in each display state, names that
// tell the controls apart, one node for each wrapped button, the order of
// the nodes, and a focus that can be seen.
#include <QAccessible>
#include <functional>

#include "editor/test_support/editor_window_fixture.h"
#include "editor/wrapping_button.h"
#include "qtcommon/test_support/accessible_tree.h"

namespace examforge::testing {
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

const QStringList Boxes = {"EditableText Ваш вопрос", "EditableText Ответ 1",
                           "EditableText Ответ 2", "EditableText Ответ 3", "EditableText Ответ 4"};
const QStringList ComposingButtons = {"Button Ещё один вопрос", "Button Готово"};
const QStringList EditingButtons = {"Button Далее", "Button Сохранить"};
const QStringList Options = {"RadioButton Верно, ответ 1", "RadioButton Верно, ответ 2",
                             "RadioButton Верно, ответ 3", "RadioButton Верно, ответ 4"};
const QStringList Checks = {"CheckBox Верно, ответ 1", "CheckBox Верно, ответ 2",
                            "CheckBox Верно, ответ 3", "CheckBox Верно, ответ 4"};
const QStringList ModeButtons = {"Button Один вариант ответа", "Button Множество вариантов",
                                 "Button Реорганизовать ответы"};
const QStringList Menus = {"MenuItem Файл", "MenuItem Правильный ответ"};

class EditorAccessibilityTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        startEditor();
    }

    // Composing and editing, each with single and with multiple answers.
    std::vector<DisplayState> displayStates() {
        return {
            {"composing, single", [] {}, Boxes + ComposingButtons + Options + ModeButtons + Menus},
            {"composing, multiple", [this] { click("Command6"); },
             Boxes + ComposingButtons + Checks + ModeButtons + Menus},
            {"editing, single",
             [this] {
                 click("Command5");
                 openEmptySourceTest();
                 ensureActive();
             },
             Boxes + Options + EditingButtons + ModeButtons + Menus},
            {"editing, multiple", [this] { click("Command6"); },
             Boxes + EditingButtons + Checks + ModeButtons + Menus},
        };
    }

    // Runs `check` in every display state, entered one after the other.
    // With EXAMFORGE_SCREENSHOTS naming a folder, the window is saved there
    // in each state.
    void inEveryDisplayState(const std::function<void(const DisplayState&)>& check) {
        InEveryDisplayState(
            &window_, displayStates(),
            [&](const DisplayState& state) {
                ensureActive();
                check(state);
            },
            qEnvironmentVariable("EXAMFORGE_SCREENSHOTS"));
    }

    std::vector<AccessibleNode> shownNodes() { return ShownNodes(&window_); }

    QStringList focusChain() { return FocusChain(&window_, box(QuestionBox)); }
};

TEST_F(EditorAccessibilityTest, EveryShownControlHasItsNameAndRole) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window_)->text(QAccessible::Name),
              QStringLiteral("Создание вопроса"));
    inEveryDisplayState(
        [&](const DisplayState& state) { EXPECT_EQ(NamedNodes(&window_), state.named); });
}

TEST_F(EditorAccessibilityTest, NoTwoShownControlsShareANameAndEveryFocusStopHasOne) {
    inEveryDisplayState([&](const DisplayState&) { ExpectNamesTellNodesApart(&window_); });
}

TEST_F(EditorAccessibilityTest, NodesFollowTheTabOrder) {
    inEveryDisplayState(
        [&](const DisplayState&) { EXPECT_EQ(FocusableNodes(&window_), focusChain()); });
}

TEST_F(EditorAccessibilityTest, WrappedButtonIsOneNodeWithItsWholeCaption) {
    QWidget* client = window_.centralWidget();
    for (const layout::Control& c : layout::Buttons) {
        auto* button = control<WrappingButton>(c.name);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(node->childCount(), 0) << c.name;
        if (!button->isVisible()) continue;
        // Pointing at the caption finds the button itself.
        const QPoint middle = client->mapToGlobal(button->geometry().center());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(client)->childAt(middle.x(), middle.y()),
                  node)
            << c.name;
        EXPECT_EQ(node->childAt(middle.x(), middle.y()), nullptr) << c.name;
    }
    // No other shown node carries a button's caption.
    for (const AccessibleNode& node : shownNodes()) {
        if (node.node->role() == QAccessible::Button) continue;
        for (const layout::Control& c : layout::Buttons) {
            EXPECT_NE(node.name, QString::fromUtf8(c.caption)) << node.objectName().toStdString();
        }
    }
}

TEST_F(EditorAccessibilityTest, PressingAWrappedButtonThroughItsNodeClicksIt) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control("Command6"));
    ASSERT_NE(node->actionInterface(), nullptr);
    ASSERT_TRUE(
        node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The toolkit presses the button as a click would, shown for a moment.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return control("Check1(0)")->isVisible(); }));
    EXPECT_FALSE(control("Option1(0)")->isVisible());
}

TEST_F(EditorAccessibilityTest, BoxesAreEditableAndFramesAreNoNodes) {
    for (int k = 0; k < BoxCount; ++k) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(box(k))->state();
        EXPECT_TRUE(state.editable) << k;
        EXPECT_FALSE(state.readOnly) << k;
    }
    for (const AccessibleNode& node : shownNodes()) {
        EXPECT_FALSE(node.objectName().startsWith(QStringLiteral("Frame")))
            << node.objectName().toStdString();
    }
}

// Each Tab stop looks different with the focus than without it, text
// boxes also while their caret is out. With
// EXAMFORGE_SCREENSHOTS naming a folder, the window is saved there at
// each stop, for a person to look at.
TEST_F(EditorAccessibilityTest, FocusIsVisibleAtEveryTabStop) {
    const QString folder = qEnvironmentVariable("EXAMFORGE_SCREENSHOTS");
    // The caret blinks; the focus shows in its dark phase too.
    for (int k = 0; k < BoxCount; ++k) box(k)->setCursorWidth(0);
    inEveryDisplayState([&](const DisplayState& state) {
        ExpectFocusSeenAtEveryTabStop(
            &window_, box(QuestionBox), [&] { press(Qt::Key_Tab); }, folder,
            QString::fromUtf8(state.name));
    });
}

}  // namespace
}  // namespace examforge::testing
