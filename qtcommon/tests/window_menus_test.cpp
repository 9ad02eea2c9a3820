/*
 * Builds a real menu bar from constant tables and checks its layout, its shortcuts and the calls
 * its items make. The tables cover nested menus, items with and without a shortcut, and operations
 * with and without an argument. The fixture owns the application and the window, and hands the
 * menus a function that returns the current session. Each test calls make() first, then reads the
 * actions or triggers them by object name. Looking up names in control tables is checked while
 * compiling.
 */
#include "qtcommon/window_menus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <memory>
#include <string_view>

#include "qtcommon/test_support/qstring_printer.h"

namespace {

using qtcommon::layout::Control;
using qtcommon::layout::NameIn;

// A session that notes the operations called on it.
struct Session {
    // Kept in the order of the calls, so a test sees a missing, extra or misplaced one.
    QStringList calls;
    void Open() { calls << QStringLiteral("Open"); }
    void Close() { calls << QStringLiteral("Close"); }
    void Mark(int n) { calls << QStringLiteral("Mark %1").arg(n); }
};

using Row = qtcommon::layout::MenuRow<Session>;

// A submenu two levels down, a menu of five items and one of a single item
// beside a top-level item.
inline constexpr Row Deeper[] = {
    {"mark3", "Третий", {}, {&Session::Mark, 3}},
    {"mark4", "Четвёртый", Qt::Key_F4, {&Session::Mark, 4}},
};
// The submenu stands between two plain items, which shows that the rows after it still land in the
// outer menu.
inline constexpr Row Long[] = {
    {"open", "Открыть", Qt::CTRL | Qt::Key_O, &Session::Open},
    {"mark1", "Первый", Qt::Key_F1, {&Session::Mark, 1}},
    {"mark2", "Второй", {}, {&Session::Mark, 2}},
    {"deeper", "Дальше", Deeper},
    {"close", "Закрыть", {}, &Session::Close},
};
inline constexpr Row Short[] = {
    {"alone", "Один", {}, &Session::Open},
};
inline constexpr Row Bar[] = {
    {"long", "Длинное", Long},
    {"top", "Сверху", {}, &Session::Close},
    {"short", "Короткое", Short},
};

// Names are looked up through every table a window gives.
inline constexpr Control Boxes[] = {{"Box1", {0, 0, 15, 15}, ""}, {"Box2", {0, 0, 15, 15}, ""}};
inline constexpr Control Button{"Button", {0, 0, 15, 15}, ""};
// A single control passes as a table of one, given by its address and a count of 1.
static_assert(std::string_view(NameIn({Boxes, {&Button, 1}}, "Button")) == "Button");
static_assert(std::string_view(NameIn({Boxes, {&Button, 1}}, "Box2")) == "Box2");
// Compares pointers, not letters: the result is the very name stored in the table.
static_assert(NameIn({Boxes}, "Box1") == Boxes[0].name);

class WindowMenusTest : public ::testing::Test {
  protected:
    void make(Session* given) {
        session_ = given;
        // The function reads session_ at each click, so a test can change the session after the
        // menus are made.
        qtcommon::MakeMenuBar(window_, Bar, [this] { return session_; });
    }

    // Each action of `widget`, its menus' rows indented beneath.
    static QStringList Rows(const QWidget* widget, const QString& indent = {}) {
        QStringList rows;
        for (const QAction* action : widget->actions()) {
            // An action with a menu gives a heading row under the menu's object name, then that
            // menu's rows two spaces further in.
            if (const QMenu* menu = action->menu()) {
                rows << indent + menu->objectName() + u' ' + action->text();
                rows << Rows(menu, indent + QStringLiteral("  "));
            } else {
                QString row = indent + action->objectName() + u' ' + action->text();
                // The default toString() format is the portable one, so "Ctrl+O" reads the same on
                // every platform.
                if (!action->shortcut().isEmpty()) row += u' ' + action->shortcut().toString();
                rows << row;
            }
        }
        return rows;
    }

    QAction* item(const char* name) {
        auto* action = window_.findChild<QAction*>(QString::fromUtf8(name));
        // Names the item that is missing, which the null pointer alone would not tell.
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // QApplication keeps references to these arguments, so they are declared before it and outlive
    // it.
    int argc_ = 1;
    char name_[24] = "qtcommon_widgets_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication application_{argc_, argv_};
    // A widget needs a living application: declared after it, the window is made later and
    // destroyed first.
    QMainWindow window_;
    Session* session_ = nullptr;
};

TEST_F(WindowMenusTest, BarHoldsEveryRowInItsOrderMenusOfAnyLengthAndDepth) {
    Session session;
    make(&session);
    // One row a line, as the menus drop down.
    // clang-format off
    const QStringList expected = {
        "long Длинное",
        "  open Открыть Ctrl+O",
        "  mark1 Первый F1",
        "  mark2 Второй",
        "  deeper Дальше",
        "    mark3 Третий",
        "    mark4 Четвёртый F4",
        "  close Закрыть",
        "top Сверху",
        "short Короткое",
        "  alone Один",
    };
    // clang-format on
    EXPECT_EQ(Rows(window_.menuBar()), expected);
    // The bar stays inside the window even where the desktop offers a menu bar of its own.
    EXPECT_FALSE(window_.menuBar()->isNativeMenuBar());
}

TEST_F(WindowMenusTest, EachItemCallsItsOperationOnTheSession) {
    Session session;
    make(&session);
    // Covers every item at all depths; the rows that only open a menu are left out.
    for (const char* name : {"open", "mark1", "mark2", "mark3", "mark4", "close", "top", "alone"}) {
        item(name)->trigger();
    }
    // "Close" comes twice because "close" and "top" share that operation, and the last "Open" is
    // from "alone".
    EXPECT_EQ(session.calls, QStringList({"Open", "Mark 1", "Mark 2", "Mark 3", "Mark 4", "Close",
                                          "Close", "Open"}));
}

TEST_F(WindowMenusTest, AClickCallsTheSessionGivenAtTheTimeAndNoneWithoutOne) {
    // The menus are built with no session at all, so making them must not need one.
    make(nullptr);
    item("open")->trigger();  // nothing to call
    Session session;
    // Only the pointer changes; the same menu item now reaches the new session, and the click
    // before it left no call behind.
    session_ = &session;
    item("open")->trigger();
    EXPECT_EQ(session.calls, QStringList{"Open"});
}

TEST_F(WindowMenusTest, ItemsWithAShortcutAreOnTheWindowSoTheirKeysWorkWithNoMenuOpen) {
    make(nullptr);
    QStringList onWindow;
    for (const QAction* action : window_.actions()) {
        onWindow << action->objectName();
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    // The three rows with a key, in table order; "mark4" is among them although it sits in a
    // submenu. "mark2" and "close" have no key and stay in their menu only.
    EXPECT_EQ(onWindow, QStringList({"open", "mark1", "mark4"}));
}

}  // namespace
