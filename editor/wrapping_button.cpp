#include "editor/wrapping_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "editor/accessible_controls.h"
#include "editor/caption_fit.h"

namespace examforge {

namespace {

constexpr int MarginX = 3;
constexpr int MarginY = 1;

}  // namespace

WrappingButton::WrappingButton(const QString& caption, QWidget* parent)
    : QPushButton(parent), label_(new QLabel(caption, this)) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setTextFormat(Qt::PlainText);
    // The label only draws; clicks, hovering and focus belong to the button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setForegroundRole(QPalette::ButtonText);
    // Screen readers take the button as one node named by its whole caption.
    InstallAccessibleControls();
    setAccessibleName(caption);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(MarginX, MarginY, MarginX, MarginY);
    layout->addWidget(label_);
}

QString WrappingButton::caption() const { return label_->text(); }

void WrappingButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    fitCaption();
}

void WrappingButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitCaption();
}

void WrappingButton::fitCaption() {
    const QSize room = size().shrunkBy(QMargins(MarginX, MarginY, MarginX, MarginY));
    label_->setFont(FontToFit(font(), room, caption()));
}

}  // namespace examforge
