// The rows of the tables that lay out both windows: each control's object
// name, place and caption, and the rows of the menu bar, each a menu holding
// rows of its own or an item with its name, caption, shortcut and the session
// operation a click on it calls. Places are in twips from the top-left corner
// of the client area (the area below the menu bar).
//
// A table that would fail at run time does not compile: an item without its
// operation, or a name in a window's tab order that no row of the window has
// (see NameIn). The compiler's error names the function below that stops it.
#pragma once

#include <QKeyCombination>
#include <QRect>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace qtcommon::layout {

// Never defined: reached only while a table is compiled, they make its
// compilation fail with their names.
void AMenuItemNeedsTheOperationItCalls();
void NoControlOfTheWindowHasThisName();

// 15 twips make one pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

constexpr int ToPixels(int twips) { return twips / TwipsPerPixel; }

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect ToPixels(TwipRect r) {
    return QRect(ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height));
}

struct Control {
    const char* name;
    TwipRect place;
    const char* caption;
};

// The name of the row called `name` in one of a window's tables; a name that
// no row has does not compile.
consteval const char* NameIn(std::initializer_list<std::span<const Control>> tables,
                             std::string_view name) {
    for (std::span<const Control> table : tables) {
        for (const Control& control : table) {
            if (std::string_view(control.name) == name) return control.name;
        }
    }
    NoControlOfTheWindowHasThisName();
    return nullptr;
}

template <typename Session>
class MenuRow;

// A null operation does not compile. (The build with GCC's undefined-behaviour
// sanitizer cannot compare member pointers while compiling: it skips this.)
template <typename Pointer>
consteval void RequireOperation([[maybe_unused]] Pointer operation) {
#ifndef EXAMFORGE_NO_CONSTANT_MEMBER_POINTER_COMPARISON
    if (operation == nullptr) AMenuItemNeedsTheOperationItCalls();
#endif
}

// The operation of the session that a menu item calls: a member function
// without arguments, or one given a number from the row.
template <typename Session>
class Operation {
  public:
    consteval Operation(void (Session::*operation)()) : plain_(operation) {
        RequireOperation(operation);
    }
    consteval Operation(void (Session::*operation)(int), int number)
        : numbered_(operation), number_(number) {
        RequireOperation(operation);
    }

    void operator()(Session& session) const {
        if (plain_ != nullptr) {
            (session.*plain_)();
        } else {
            (session.*numbered_)(number_);
        }
    }

  private:
    // A menu's, never called.
    friend class MenuRow<Session>;
    constexpr Operation() = default;

    void (Session::*plain_)() = nullptr;
    void (Session::*numbered_)(int) = nullptr;
    int number_ = 0;
};

// A row of a menu bar or of a menu: an item, or a menu that drops down the
// rows of its own table, items or further menus.
template <typename Session>
class MenuRow {
  public:
    // An item: a click on it, or its shortcut (none where it is {}), calls
    // the operation.
    consteval MenuRow(const char* name, const char* caption, QKeyCombination shortcut,
                      Operation<Session> operation)
        : name_(name), caption_(caption), shortcut_(shortcut), operation_(operation) {}

    // An item must name the operation it calls.
    MenuRow(const char* name, const char* caption, QKeyCombination shortcut) = delete;

    // A menu holding `rows`, a table of static storage.
    template <std::size_t Count>
    consteval MenuRow(const char* name, const char* caption, const MenuRow (&rows)[Count])
        : name_(name), caption_(caption), rows_(rows), rowCount_(Count) {}

    const char* name() const { return name_; }
    const char* caption() const { return caption_; }
    bool isMenu() const { return rows_ != nullptr; }

    // Of a menu.
    std::span<const MenuRow> rows() const { return {rows_, rowCount_}; }

    // Of an item.
    QKeyCombination shortcut() const { return shortcut_; }
    const Operation<Session>& operation() const { return operation_; }

  private:
    const char* name_;
    const char* caption_;
    QKeyCombination shortcut_{};
    Operation<Session> operation_;
    const MenuRow* rows_ = nullptr;
    std::size_t rowCount_ = 0;
};

}  // namespace qtcommon::layout
