#include "qtcommon/command_button.h"

#include <QKeyEvent>

namespace qtcommon {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // A key held down presses the button once, as Space does.
    if (!event->isAutoRepeat()) click();
    event->accept();
}

}  // namespace qtcommon
