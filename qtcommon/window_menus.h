// The menu bar of a window, made from the rows of its table
// (qtcommon/window_table.h): a menu row drops down its own rows, an item row
// is an action named and captioned by its row, with its shortcut, that calls
// the row's operation on the window's session.
#pragma once

#include <QAction>
#include <QKeyCombination>
#include <QMainWindow>
#include <QObject>
#include <cstddef>
#include <functional>
#include <span>
#include <type_traits>

#include "qtcommon/window_table.h"

namespace qtcommon {

namespace menu_rows {

// The window's menu bar, kept inside the window (no desktop-wide menu), so
// that the client area lies below it.
QWidget* BarOf(QMainWindow& window);
// A menu at the end of `container`, a menu bar or a menu.
QWidget* AddMenu(QWidget* container, const char* name, const char* caption);
// An item at the end of `container`. One with a shortcut is on the window
// too, so that its keys work while no menu is open.
QAction* AddItem(QMainWindow& window, QWidget* container, const char* name, const char* caption,
                 QKeyCombination shortcut);

template <typename Session>
void Add(QMainWindow& window, QWidget* container, std::span<const layout::MenuRow<Session>> rows,
         const std::function<Session*()>& session) {
    for (const layout::MenuRow<Session>& row : rows) {
        if (row.isMenu()) {
            Add(window, AddMenu(container, row.name(), row.caption()), row.rows(), session);
            continue;
        }
        QAction* action = AddItem(window, container, row.name(), row.caption(), row.shortcut());
        QObject::connect(action, &QAction::triggered, &window,
                         [session, operation = row.operation()] {
                             if (Session* s = session()) operation(*s);
                         });
    }
}

}  // namespace menu_rows

// Fills the window's menu bar with `rows`. A click calls its operation on the
// session that `session` gives at the time, none while it gives null.
template <typename Session, std::size_t Count>
void MakeMenuBar(QMainWindow& window, const layout::MenuRow<Session> (&rows)[Count],
                 std::type_identity_t<std::function<Session*()>> session) {
    menu_rows::Add<Session>(window, menu_rows::BarOf(window), rows, session);
}

}  // namespace qtcommon
