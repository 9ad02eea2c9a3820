/*
 * Makes the widgets and actions that the rows of a menu table turn into. The caller takes the bar
 * from BarOf and appends to it, or to a menu that AddMenu gave.
 */
#include "qtcommon/window_menus.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace qtcommon::menu_rows {

QWidget* BarOf(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    return bar;
}

QWidget* AddMenu(QWidget* container, const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromUtf8(caption), container);
    menu->setObjectName(QString::fromUtf8(name));
    // Having the container as parent does not list the menu in it; adding its menuAction does, for
    // a bar and a menu alike.
    container->addAction(menu->menuAction());
    return menu;
}

QAction* AddItem(QMainWindow& window, QWidget* container, const char* name, const char* caption,
                 QKeyCombination shortcut) {
    auto* action = new QAction(QString::fromUtf8(caption), container);
    action->setObjectName(QString::fromUtf8(name));
    container->addAction(action);
    if (shortcut != QKeyCombination()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    return action;
}

}  // namespace qtcommon::menu_rows
