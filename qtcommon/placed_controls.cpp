/*
 * Looks controls up by object name and applies one list as both focus and stacking order.
 */
#include "qtcommon/placed_controls.h"

#include <QList>

namespace qtcommon {

void FollowTabOrder(QWidget* client, std::span<const char* const> names) {
    QList<QWidget*> controls;
    for (const char* name : names) {
        controls << client->findChild<QWidget*>(QString::fromUtf8(name));
    }
    for (qsizetype i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    }
    // Each raise goes to the top, so the last named ends topmost.
    for (QWidget* control : controls) control->raise();
}

}  // namespace qtcommon
