// A focus that can be seen on every control of a window.
#pragma once

#include <QList>

class QWidget;

namespace qtcommon {

// Draws a ring around whichever of the controls has the focus. The style
// shows a focused text box by its blinking caret alone, which is gone half
// of the time, and a mark without a caption by a faint tint of its small
// circle or square.
void RingFocusOf(QWidget* parent, const QList<QWidget*>& controls);

}  // namespace qtcommon
