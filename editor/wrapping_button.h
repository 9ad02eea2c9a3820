// A command button whose caption wraps onto further lines when it does not
// fit on one line of the button (QPushButton draws its text on one line).
#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

namespace examforge {

class WrappingButton : public QPushButton {
    Q_OBJECT

  public:
    explicit WrappingButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    // The caption's label, to check that it fits the button.
    const QLabel* captionLabel() const { return label_; }

  private:
    QLabel* label_;
};

}  // namespace examforge
