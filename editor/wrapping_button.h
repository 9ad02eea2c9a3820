// A command button whose caption wraps onto further lines when it does not
// fit on one line of the button (QPushButton draws its text on one line).
// Where even the wrapped caption would not fit, as with a large desktop font,
// the caption is drawn just as much smaller as it needs.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "qtcommon/command_button.h"

namespace examforge {

class WrappingButton : public qtcommon::CommandButton {
    Q_OBJECT

  public:
    explicit WrappingButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    // Where and in which font the caption is drawn, to check that it fits.
    QRect captionRect() const;
    QFont captionFont() const { return captionFont_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitCaption();

    QString caption_;
    QFont captionFont_;
};

}  // namespace examforge
