// A command button whose caption wraps onto further lines when it does not
// fit on one line of the button (QPushButton draws its text on one line).
// Where even the wrapped caption would not fit, as with a large desktop font,
// the caption is drawn just as much smaller as it needs.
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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fitCaption();

    QLabel* label_;
};

}  // namespace examforge
