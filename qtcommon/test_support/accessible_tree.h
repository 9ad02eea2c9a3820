// A window as a screen reader walks it, for the window tests of both
// programs: its shown accessible nodes in order, their names and roles, and
// the controls the focus moves through.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace qtcommon::testing {

// A state of a window for the accessibility tests, and what a screen reader
// meets in it.
struct DisplayState {
    const char* name;
    std::function<void()> enter;  // brings the window from the state before
    QStringList named;            // role and name of each shown named node, in order
};

// Enters each state of `window` after the other and runs `check` in it.
// With `screenshots` naming a folder, the window is saved there in each
// state as "STATE.png", for a person to look at.
void InEveryDisplayState(QWidget* window, const std::vector<DisplayState>& states,
                         const std::function<void(const DisplayState&)>& check,
                         const QString& screenshots);

struct AccessibleNode {
    QAccessibleInterface* node = nullptr;
    QString name;
    QString role;  // the name of its QAccessible::Role, such as "Button"

    QString objectName() const;
};

// The shown nodes below the window's own, depth first: the order a screen
// reader walks them in.
std::vector<AccessibleNode> ShownNodes(QWidget* window);

// "Role name" of each shown node that has a name, in order.
QStringList NamedNodes(QWidget* window);

// The object names of the shown nodes that take the focus, in order.
QStringList FocusableNodes(QWidget* window);

// The shown controls of the window that take the focus, in the order of the
// focus chain from `first`.
QStringList FocusChain(QWidget* window, QWidget* first);

// Fails the test where two shown nodes share a name, or a node that takes
// the focus has none.
void ExpectNamesTellNodesApart(QWidget* window);

// Walks the Tab stops from `first` round to it again, `pressTab` moving the
// focus, and fails the test where a stop reached by Tab looks the same as
// without the focus: the control and a little around it, where a focus ring
// is drawn, within its parent. With `screenshots` naming a folder, the window
// is saved there at each stop as "STATE - CONTROL.png".
void ExpectFocusSeenAtEveryTabStop(QWidget* window, QWidget* first,
                                   const std::function<void()>& pressTab,
                                   const QString& screenshots, const QString& state);

}  // namespace qtcommon::testing
