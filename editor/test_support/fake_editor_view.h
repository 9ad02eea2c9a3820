// A plain editor view for session tests: controls as values, scripted dialogs
// and message replies, and a record of what the session asked.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "editor/editor_view.h"

namespace examforge::testing {

struct ShownMessage {
    QString text;
    MessageButtons buttons;
    QString title;
};

class FakeEditorView : public EditorView {
  public:
    FakeEditorView() {
        reload();
        reloads = 0;
    }

    std::array<QString, BoxCount> texts;
    std::array<bool, MarkCount> optionSelected{};
    std::array<bool, MarkCount> optionVisible{};
    std::array<int, MarkCount> checks{};
    std::array<bool, MarkCount> checkVisible{};
    std::array<bool, 4> buttonVisible{};  // indexed by ModeButton
    QString filter;
    QString dialogName;  // the name the dialog holds and offers
    bool shown = false;
    bool closed = false;
    // Whether the focus is in the question box. A window loaded anew has
    // not placed it yet; a test moves it away as a click on a button does.
    bool questionBoxFocused = false;
    int reloads = 0;

    // Replies to message boxes, first to last; Ok or No when none is left.
    std::deque<MessageReply> replies;
    std::vector<ShownMessage> messages;

    // Answers of the file dialog, first to last: a name, or nothing for a
    // cancel. With none left the dialog is cancelled.
    std::deque<std::optional<QString>> dialogAnswers;
    QStringList offeredNames;  // the name each dialog offered
    int saveDialogs = 0;
    int openDialogs = 0;

    // Set, work left for after the window's first paint waits in
    // `afterPaint` until the test runs it, as a real window's paint would.
    bool holdAfterPaint = false;
    std::vector<std::function<void()>> afterPaint;

    // What closeWindow() asks; by default the window closes.
    std::function<bool()> onCloseRequest;

    // Runs while a file dialog is shown, before it answers: to look at the
    // window as the author sees it behind the dialog.
    std::function<void()> onDialog;

    bool button(ModeButton b) const { return buttonVisible[static_cast<int>(b)]; }

    QString text(int box) const override { return texts.at(box); }
    void setText(int box, const QString& value) override { texts.at(box) = value; }

    bool isOptionSelected(int index) const override { return optionSelected.at(index); }
    void selectOption(int index) override {
        optionSelected.fill(false);
        optionSelected.at(index) = true;
    }
    void deselectOption(int index) override { optionSelected.at(index) = false; }
    void setOptionVisible(int index, bool visible) override { optionVisible.at(index) = visible; }

    int checkState(int index) const override { return checks.at(index); }
    void setChecked(int index, bool ticked) override { checks.at(index) = ticked ? 1 : 0; }
    void setCheckVisible(int index, bool visible) override { checkVisible.at(index) = visible; }

    void setButtonVisible(ModeButton b, bool visible) override {
        buttonVisible[static_cast<int>(b)] = visible;
    }

    void focusQuestionBox() override { questionBoxFocused = true; }

    MessageReply showError(const QString& text, MessageButtons buttons,
                           const QString& title) override {
        messages.push_back({text, buttons, title});
        if (!replies.empty()) {
            const MessageReply reply = replies.front();
            replies.pop_front();
            return reply;
        }
        return buttons == MessageButtons::Ok ? MessageReply::Ok : MessageReply::No;
    }

    void setFileFilter(const QString& value) override { filter = value; }
    std::optional<QString> askSaveFileName() override {
        ++saveDialogs;
        return answerDialog();
    }
    std::optional<QString> askOpenFileName() override {
        ++openDialogs;
        return answerDialog();
    }

    void showWindow() override { shown = true; }
    void afterFirstPaint(std::function<void()> work) override {
        if (holdAfterPaint) {
            afterPaint.push_back(std::move(work));
        } else {
            work();
        }
    }
    void paint() {
        for (auto& work : std::exchange(afterPaint, {})) work();
    }
    void closeWindow() override { closed = onCloseRequest ? onCloseRequest() : true; }

    // The design state of the window.
    void reload() override {
        texts.fill(QString());
        optionSelected.fill(false);
        optionVisible.fill(true);
        checks.fill(0);
        checkVisible.fill(false);
        buttonVisible.fill(true);
        dialogName.clear();
        shown = false;
        questionBoxFocused = false;
        ++reloads;
    }

  private:
    std::optional<QString> answerDialog() {
        offeredNames << dialogName;
        if (onDialog) onDialog();
        if (dialogAnswers.empty()) return std::nullopt;
        std::optional<QString> answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        if (answer) dialogName = *answer;
        return answer;
    }
};

}  // namespace examforge::testing
