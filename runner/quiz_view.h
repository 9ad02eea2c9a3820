// What the quiz session needs of its window. The Qt window implements it;
// the session tests and the benchmark use a plain fake.
#pragma once

#include <QString>
#include <optional>

#include "lab/served_state.h"
#include "qtcommon/question_controls.h"

namespace examdesk {

// Text1(0) is the question, Text1(1) to Text1(4) the answers; Option1(k)
// and Check1(k), k = 0 to 3, are the marks of answer k + 1.
using qtcommon::BoxCount;
using qtcommon::MarkCount;
using qtcommon::QuestionBox;

// The three result boxes.
enum class ResultBox {
    RightCount,  // Text2
    WrongCount,  // Text3
    Share,       // Text4
};

class QuizView {
  public:
    virtual ~QuizView() = default;

    // Text1(box). Line breaks are CR LF, as they are stored.
    virtual void setBoxText(int box, const QString& text) = 0;
    virtual void setBoxVisible(int box, bool visible) = 0;
    // The candidate can still select and scroll the text.
    virtual void setBoxReadOnly(int box) = 0;

    // Option1(index): one exclusive group; at most one is selected.
    virtual void setOptionVisible(int index, bool visible) = 0;
    virtual void setOptionCaption(int index, const QString& caption) = 0;
    virtual bool isOptionSelected(int index) const = 0;
    virtual void deselectOption(int index) = 0;

    // Check1(index): state 0 (not ticked) or 1 (ticked).
    virtual void setCheckVisible(int index, bool visible) = 0;
    virtual int checkState(int index) const = 0;
    virtual void clearCheck(int index) = 0;

    // Command1, the button that submits an answer.
    virtual void setSubmitVisible(bool visible) = 0;
    virtual void setSubmitCaption(const QString& caption) = 0;

    virtual void setResultVisible(ResultBox box, bool visible) = 0;
    virtual void setResultText(ResultBox box, const QString& text) = 0;
    virtual QString resultText(ResultBox box) const = 0;

    // A modal message box with the error icon and one OK button.
    virtual void showError(const QString& text, const QString& title) = 0;

    // The open dialog. The filter is "description|pattern". It gives the full
    // path of the chosen file, or nothing on a cancel.
    virtual void setFileFilter(const QString& filter) = 0;
    virtual std::optional<QString> askOpenFileName() = 0;

    // A modal message box with the information icon and one OK button.
    virtual void showInformation(const QString& text, const QString& title) = 0;

    // The small dialog of a served test: the session's code and, when the
    // session asks them, the candidate's surname, name and class, under the
    // test's title. Nothing on a cancel.
    virtual std::optional<lab::ServedName> askServedName(const QString& title, bool askName) = 0;

    // Closes the window, which ends the program.
    virtual void closeWindow() = 0;
};

}  // namespace examdesk
