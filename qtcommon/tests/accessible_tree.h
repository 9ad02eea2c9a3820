// A window as a screen reader walks it, for the window tests of both
// programs: its shown accessible nodes in order, their names and roles, and
// the controls the focus moves through.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace qtcommon::testing {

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

}  // namespace qtcommon::testing
