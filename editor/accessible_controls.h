// What screen readers are told about the editor's controls where the
// toolkit's own description would mislead.
#pragma once

class QWidget;

namespace examforge {

// Leaves a widget that only draws, such as a frame whose caption is already
// part of the name of the box drawn over it, out of the accessible children
// of its parent, a plain QWidget.
void LeaveOutOfAccessibility(QWidget* drawing);

}  // namespace examforge
