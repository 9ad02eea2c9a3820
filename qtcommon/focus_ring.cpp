/*
 * One QFocusFrame follows the application's focus changes and lets go when the focus leaves the
 * listed controls.
 */
#include "qtcommon/focus_ring.h"

#include <QApplication>
#include <QFocusFrame>
#include <QWidget>

namespace qtcommon {

void RingFocusOf(QWidget* parent, const QList<QWidget*>& controls) {
    auto* ring = new QFocusFrame(parent);
    ring->hide();
    // With the ring as context, the connection ends with it.
    QObject::connect(qApp, &QApplication::focusChanged, ring,
                     [ring, controls](QWidget*, QWidget* now) {
                         ring->setWidget(controls.contains(now) ? now : nullptr);
                     });
}

}  // namespace qtcommon
