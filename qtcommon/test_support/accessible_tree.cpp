/*
 * Reads a window through Qt's accessibility interfaces and moves its keyboard focus, so that tests
 * can compare what a screen reader or a keyboard user meets. One recursive walk gathers the shown
 * nodes, and the lists of names and focusable nodes and the check for shared names filter its
 * result. The focus chain and the Tab walk work on the widgets themselves. Nodes hold borrowed
 * interface pointers, so a list is of use only while the window lives.
 */
#include "qtcommon/test_support/accessible_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMetaEnum>
#include <QObject>
#include <QWidget>

namespace qtcommon::testing {

namespace {

QString RoleName(QAccessible::Role role) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

void CollectShown(QAccessibleInterface* parent, std::vector<AccessibleNode>& nodes) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // An invisible child is left out with everything below it, since the walk does not enter
        // it.
        if (child == nullptr || child->state().invisible) continue;
        nodes.push_back({child, child->text(QAccessible::Name), RoleName(child->role())});
        CollectShown(child, nodes);
    }
}

}  // namespace

QString AccessibleNode::objectName() const {
    // A node need not have a QObject behind it, as with the items inside a view; its object name
    // is then empty.
    return node->object() != nullptr ? node->object()->objectName() : QString();
}

std::vector<AccessibleNode> ShownNodes(QWidget* window) {
    std::vector<AccessibleNode> nodes;
    CollectShown(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

QStringList NamedNodes(QWidget* window) {
    QStringList named;
    for (const AccessibleNode& node : ShownNodes(window)) {
        if (!node.name.isEmpty()) named << node.role + u' ' + node.name;
    }
    return named;
}

QStringList FocusableNodes(QWidget* window) {
    QStringList focusable;
    for (const AccessibleNode& node : ShownNodes(window)) {
        if (node.node->state().focusable) focusable << node.objectName();
    }
    return focusable;
}

QStringList FocusChain(QWidget* window, QWidget* first) {
    QStringList chain;
    QWidget* widget = first;
    do {
        // The chain is a ring that also passes widgets Tab does not stop at, and the window
        // itself, which isAncestorOf() leaves out.
        if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus &&
            window->isAncestorOf(widget)) {
            chain << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return chain;
}

void ExpectNamesTellNodesApart(QWidget* window) {
    QStringList names;
    for (const AccessibleNode& node : ShownNodes(window)) {
        if (node.node->state().focusable) {
            EXPECT_FALSE(node.name.isEmpty()) << node.objectName().toStdString();
        }
        // A nameless node that takes no focus is allowed, and two of them do not count as sharing
        // a name.
        if (node.name.isEmpty()) continue;
        EXPECT_FALSE(names.contains(node.name)) << node.name.toStdString();
        names << node.name;
    }
}

void InEveryDisplayState(QWidget* window, const std::vector<DisplayState>& states,
                         const std::function<void(const DisplayState&)>& check,
                         const QString& screenshots) {
    for (const DisplayState& state : states) {
        SCOPED_TRACE(state.name);
        // States build on one another, so their order matters; the picture is taken before the
        // check can change anything.
        state.enter();
        if (!screenshots.isEmpty()) {
            window->grab().save(
                QDir(screenshots).filePath(QString::fromUtf8(state.name) + QStringLiteral(".png")));
        }
        check(state);
    }
}

void ExpectFocusSeenAtEveryTabStop(QWidget* window, QWidget* first,
                                   const std::function<void()>& pressTab,
                                   const QString& screenshots, const QString& state) {
    const auto control = [&](const QString& name) { return window->findChild<QWidget*>(name); };
    // Stops are kept by object name and looked up again, so each control on the way needs a name
    // of its own.
    QStringList stops;
    first->setFocus();
    do {
        stops << QApplication::focusWidget()->objectName();
        // The limit of 30 stops ends the walk when Tab never comes back to the first control.
        pressTab();
    } while (QApplication::focusWidget() != first && stops.size() < 30);
    // With a single stop there would be no other control to hold the focus for the unfocused
    // picture.
    ASSERT_GE(stops.size(), 2);
    const auto look = [&](const QString& name) {
        QWidget* widget = control(name);
        return widget->parentWidget()->grab(widget->geometry().adjusted(-3, -3, 3, 3)).toImage();
    };
    // Wraps round the cycle: of 4 stops, stop 3 is compared with the focus on (3 + 2) % 4 = 1,
    // then reached by Tab from (3 + 3) % 4 = 2.
    const auto focusOn = [&](qsizetype stop) { control(stops[stop % stops.size()])->setFocus(); };
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const QString& name = stops[i];
        // Without the focus: it is on a control half the cycle away.
        focusOn(i + stops.size() / 2);
        const QImage unfocused = look(name);
        // Reached by Tab from the stop before it.
        focusOn(i + stops.size() - 1);
        pressTab();
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name);
        EXPECT_NE(look(name), unfocused) << name.toStdString();
        if (!screenshots.isEmpty()) {
            window->grab().save(
                QDir(screenshots).filePath(QStringLiteral("%1 - %2.png").arg(state, name)));
        }
    }
}

}  // namespace qtcommon::testing
