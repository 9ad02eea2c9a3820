// What screen readers are told about the editor's controls where the
// toolkit's own description would mislead.
#pragma once

#include <QList>

class QWidget;

namespace examforge {

// Lets the accessibility layer leave out the widgets marked below. Safe to
// call more than once.
void InstallAccessibleControls();

// Leaves a widget that only draws, such as a frame whose caption is already
// part of the name of the box drawn over it, out of the accessible children
// of its parent, a plain QWidget.
void LeaveOutOfAccessibility(QWidget* drawing);

}  // namespace examforge
