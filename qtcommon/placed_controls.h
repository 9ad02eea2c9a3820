// Controls made from the rows of a window's table (qtcommon/window_table.h).
#pragma once

#include <QString>
#include <QWidget>
#include <span>

#include "qtcommon/window_table.h"

namespace qtcommon {

// Gives the control the object name and the place of its row.
template <typename Widget>
Widget* Place(Widget* widget, const layout::Control& control) {
    widget->setObjectName(QString::fromUtf8(control.name));
    widget->setGeometry(layout::ToPixels(control.place));
    return widget;
}

// Chains the focus through the named controls of `client` in this order and
// stacks them in it too: screen readers take the controls in the order of the
// children. Only controls never shown together overlap, so the picture stays
// the same.
void FollowTabOrder(QWidget* client, std::span<const char* const> names);

}  // namespace qtcommon
