// What screen readers are told about the editor's controls where the
// toolkit's own description would mislead, and a focus that can be seen.
#pragma once

#include <QList>

class QWidget;

namespace examforge {

// Lets the accessibility layer describe a WrappingButton as one button
// whose name is its whole caption (the label that draws the caption is no
// node of its own), and leave out the widgets marked below. Safe to call
// more than once.
void InstallAccessibleControls();

// Leaves a widget that only draws, such as a frame whose caption is already
// part of the name of the box drawn over it, out of the accessible children
// of its parent, a plain QWidget.
void LeaveOutOfAccessibility(QWidget* drawing);

// Draws a ring around whichever of the controls has the focus. The style
// shows a focused text box by its blinking caret alone, which is gone half
// of the time.
void RingFocusOf(QWidget* parent, const QList<QWidget*>& controls);

}  // namespace examforge
