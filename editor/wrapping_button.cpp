#include "editor/wrapping_button.h"

#include <QEvent>
#include <QMargins>
#include <QPainter>
#include <QStyle>

#include "editor/caption_fit.h"

namespace examforge {

namespace {

// The room the caption keeps from the button's edges.
const QMargins CaptionMargins(3, 1, 3, 1);

// Drawn as a label draws a word-wrapped text, centred.
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

}  // namespace

// The button draws its caption itself rather than through a label on it:
// one widget less for each button to create and paint when the window
// first shows.
WrappingButton::WrappingButton(const QString& caption, QWidget* parent)
    : CommandButton(QString(), parent), caption_(caption), captionFont_(font()) {
    // The toolkit's own button node, named by the whole caption, stands for
    // it with screen readers.
    setAccessibleName(caption);
}

QRect WrappingButton::captionRect() const { return rect().marginsRemoved(CaptionMargins); }

void WrappingButton::resizeEvent(QResizeEvent* event) {
    CommandButton::resizeEvent(event);
    fitCaption();
}

void WrappingButton::changeEvent(QEvent* event) {
    CommandButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitCaption();
}

void WrappingButton::paintEvent(QPaintEvent* event) {
    CommandButton::paintEvent(event);
    QPainter painter(this);
    painter.setFont(captionFont_);
    style()->drawItemText(&painter, captionRect(), CaptionFlags, palette(), isEnabled(), caption_,
                          QPalette::ButtonText);
}

void WrappingButton::fitCaption() {
    captionFont_ = FontToFit(font(), captionRect().size(), caption_);
    update();
}

}  // namespace examforge
