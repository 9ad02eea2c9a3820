// A command button that Enter (Return or the keypad's Enter) presses as Space
// does. The toolkit's buttons take Enter only inside dialogs; the programs'
// windows are main windows.
#pragma once

#include <QPushButton>
#include <QString>

namespace qtcommon {

class CommandButton : public QPushButton {
    Q_OBJECT

  public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qtcommon
