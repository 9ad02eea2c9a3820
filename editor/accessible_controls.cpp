#include "editor/accessible_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QWidget>

namespace examforge {

namespace {

constexpr char LeftOutProperty[] = "examforge_leftOutOfAccessibility";

bool IsLeftOut(const QObject* object) { return object->property(LeftOutProperty).toBool(); }

// A plain container whose accessible children are its child widgets less
// those left out, in the order of its children.
class AccessibleContainer : public QAccessibleWidget {
  public:
    explicit AccessibleContainer(QWidget* container) : QAccessibleWidget(container) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> list = children();
        if (index < 0 || index >= list.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(list[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QWidget* hit = widget()->childAt(widget()->mapFromGlobal(QPoint(x, y)));
        while (hit != nullptr && hit->parentWidget() != widget()) hit = hit->parentWidget();
        if (hit == nullptr || IsLeftOut(hit)) return nullptr;
        return QAccessible::queryAccessibleInterface(hit);
    }

  private:
    QList<QWidget*> children() const {
        QList<QWidget*> list;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Like the toolkit's own containers, without the focus ring.
            if (child != nullptr && !child->isWindow() &&
                qobject_cast<QFocusFrame*>(child) == nullptr && !IsLeftOut(child)) {
                list << child;
            }
        }
        return list;
    }
};

bool HoldsLeftOutChild(const QObject* object) {
    for (const QObject* child : object->children()) {
        if (IsLeftOut(child)) return true;
    }
    return false;
}

// Consulted before the toolkit's own descriptions, most derived class first.
QAccessibleInterface* DescribeEditorControl(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QWidget") && HoldsLeftOutChild(object)) {
        return new AccessibleContainer(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// Lets the accessibility layer leave out the marked widgets; once only.
void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(&DescribeEditorControl);
        return true;
    }();
    (void)installed;
}

}  // namespace

void LeaveOutOfAccessibility(QWidget* drawing) {
    InstallAccessibleControls();
    drawing->setProperty(LeftOutProperty, true);
    QWidget* parent = drawing->parentWidget();
    if (parent == nullptr) return;
    // A description of the parent made before the mark still lists the
    // drawing; the next one is made anew.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(parent);
    if (described != nullptr && dynamic_cast<AccessibleContainer*>(described) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }
}

}  // namespace examforge
