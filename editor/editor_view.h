// What the editor session needs of its window. The Qt window implements it;
// the session tests use a plain fake.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "qtcommon/question_controls.h"

namespace examforge {

// Text1(0) is the question, Text1(1) to Text1(4) the answers; Option1(k)
// and Check1(k), k = 0 to 3, are the marks of answer k + 1.
using qtcommon::BoxCount;
using qtcommon::MarkCount;
using qtcommon::QuestionBox;

// The buttons that the editing and composing modes swap.
enum class ModeButton {
    Next,    // Command1, "Далее"
    Commit,  // Command2, "Ещё один вопрос"
    Finish,  // Command3, "Готово"
    Save,    // Command4, "Сохранить"
};

enum class MessageButtons { Ok, YesNo };
enum class MessageReply { Ok, Yes, No };

class EditorView {
  public:
    virtual ~EditorView() = default;

    // Text1(box). Line breaks are CR LF, as they are stored.
    virtual QString text(int box) const = 0;
    virtual void setText(int box, const QString& text) = 0;

    // Option1(index): one exclusive group; selecting one deselects the others.
    virtual bool isOptionSelected(int index) const = 0;
    virtual void selectOption(int index) = 0;
    virtual void deselectOption(int index) = 0;
    virtual void setOptionVisible(int index, bool visible) = 0;

    // Check1(index): state 0 (not ticked) or 1 (ticked).
    virtual int checkState(int index) const = 0;
    virtual void setChecked(int index, bool ticked) = 0;
    virtual void setCheckVisible(int index, bool visible) = 0;

    virtual void setButtonVisible(ModeButton button, bool visible) = 0;

    // Puts the focus in the question box Text1(0), ready for typing.
    virtual void focusQuestionBox() = 0;

    // A modal message box with the error icon; gives back the button pressed.
    virtual MessageReply showError(const QString& text, MessageButtons buttons,
                                   const QString& title) = 0;

    // The one file dialog, for saving and for opening. It offers the name it
    // holds and holds the full path the author confirms; nothing on a cancel.
    // The filter is "description|pattern".
    virtual void setFileFilter(const QString& filter) = 0;
    virtual std::optional<QString> askSaveFileName() = 0;
    virtual std::optional<QString> askOpenFileName() = 0;

    // Shows the window.
    virtual void showWindow() = 0;
    // Runs `work` once the window just shown has been painted, so that work
    // the window does not need for its first appearance does not hold it
    // back. A view that does not paint runs it at once.
    virtual void afterFirstPaint(std::function<void()> work) { work(); }
    // Asks the window to close; the window's close request decides through
    // EditorSession::CloseEditor.
    virtual void closeWindow() = 0;
    // Puts every control back in its state on creation, the file dialog's
    // name emptied, as a window loaded anew; the focus is placed by
    // focusQuestionBox.
    virtual void reload() = 0;
};

}  // namespace examforge
