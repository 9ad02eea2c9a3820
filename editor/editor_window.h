// Form2, the editor's only window: the question and answer boxes, the marks,
// the command buttons, the file dialog and the menus. Each event calls one
// EditorSession operation; the session drives the window through EditorView.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "editor/editor_view.h"
#include "qtcommon/common_dialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

namespace examforge {

class EditorSession;
class WrappingButton;

// Moves a window just enough to lie within the screen, the top-left corner
// winning where the window is larger than the screen.
QRect KeepOnScreen(QRect window, QRect screen);

class Form2 : public QMainWindow, public EditorView {
    Q_OBJECT

  public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // The session whose operations the events call; it lives as long as the window.
    void attach(EditorSession& session);
    // The window's load event.
    void load();
    // Once the window shows, "Открыть" as if the author had chosen this file
    // in the open dialog; the dialog holds its name afterwards.
    void openOnceShown(const QString& fileName);

    // EditorView
    QString text(int box) const override;
    void setText(int box, const QString& text) override;
    bool isOptionSelected(int index) const override;
    void selectOption(int index) override;
    void deselectOption(int index) override;
    void setOptionVisible(int index, bool visible) override;
    int checkState(int index) const override;
    void setChecked(int index, bool ticked) override;
    void setCheckVisible(int index, bool visible) override;
    void setButtonVisible(ModeButton button, bool visible) override;
    void focusQuestionBox() override;
    MessageReply showError(const QString& text, MessageButtons buttons,
                           const QString& title) override;
    void setFileFilter(const QString& filter) override;
    std::optional<QString> askSaveFileName() override;
    std::optional<QString> askOpenFileName() override;
    void showWindow() override;
    void afterFirstPaint(std::function<void()> work) override;
    void closeWindow() override;
    void reload() override;

  signals:
    // The window closed and was not loaded again: the program ends.
    void closedForGood();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void createControls(QWidget* client);
    void nameForScreenReaders();
    void fitFrameCaptions();
    void bindButtons();
    std::optional<QString> askFileName(QFileDialog::AcceptMode acceptMode,
                                       QFileDialog::FileMode fileMode);
    // Runs one session operation, if a session is attached.
    template <typename Operation>
    void call(Operation operation);

    EditorSession* session_ = nullptr;
    std::array<QGroupBox*, BoxCount> frames_{};
    std::array<QPlainTextEdit*, BoxCount> boxes_{};
    std::array<QRadioButton*, MarkCount> options_{};
    std::array<QCheckBox*, MarkCount> checks_{};
    std::array<WrappingButton*, 7> buttons_{};  // Command1 to Command7
    QButtonGroup* optionGroup_ = nullptr;
    qtcommon::CommonDialog commonDialog1_;
    QString fileName_;  // the full path the dialog holds and offers
    std::function<void()> afterFirstPaint_;
};

}  // namespace examforge
