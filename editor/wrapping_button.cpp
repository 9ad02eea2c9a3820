#include "editor/wrapping_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace examforge {

WrappingButton::WrappingButton(const QString& caption, QWidget* parent)
    : QPushButton(parent), label_(new QLabel(caption, this)) {
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setTextFormat(Qt::PlainText);
    // The label only draws; clicks, hovering and focus belong to the button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setForegroundRole(QPalette::ButtonText);
    setAccessibleName(caption);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->addWidget(label_);
}

QString WrappingButton::caption() const { return label_->text(); }

}  // namespace examforge
