// A plain quiz view for session tests and the benchmark: controls as values,
// scripted answers of the open dialog, and a record of the message boxes.
#pragma once

#include <QString>
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "runner/quiz_view.h"

namespace examdesk::testing {

struct ShownMessage {
    QString text;
    QString title;
};

class FakeQuizView : public QuizView {
  public:
    // Every control starts as the window creates it: shown, with its design
    // text, editable.
    FakeQuizView() {
        boxTexts.fill(QStringLiteral("Text1"));
        boxVisible.fill(true);
        optionVisible.fill(true);
        optionCaptions.fill(QStringLiteral("Option1"));
        checkVisible.fill(true);
        resultVisible.fill(true);
        resultTexts = {QStringLiteral("Text2"), QStringLiteral("Text3"), QString()};
    }

    std::array<QString, BoxCount> boxTexts;
    std::array<bool, BoxCount> boxVisible{};
    std::array<bool, BoxCount> boxReadOnly{};
    std::array<bool, MarkCount> optionVisible{};
    std::array<QString, MarkCount> optionCaptions;
    std::array<bool, MarkCount> optionSelected{};
    std::array<bool, MarkCount> checkVisible{};
    std::array<int, MarkCount> checks{};
    bool submitVisible = true;
    QString submitCaption = QStringLiteral("Command1");
    std::array<bool, 3> resultVisible{};  // indexed by ResultBox
    std::array<QString, 3> resultTexts;
    QString filter;
    bool closed = false;

    // Answers of the open dialog, first to last: a name, or nothing for a
    // cancel. With none left the dialog is cancelled.
    std::deque<std::optional<QString>> dialogAnswers;
    int dialogs = 0;
    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> informations;
    // Answers of the name dialog of a served test, first to last; with none
    // left it is cancelled. What the dialog was asked with.
    std::deque<lab::ServedName> nameAnswers;
    int nameDialogs = 0;
    QString nameTitle;
    bool nameAsked = false;

    // What the candidate does: the group lets one option be selected.
    void selectOption(int index) {
        optionSelected.fill(false);
        optionSelected[index] = true;
    }

    QString result(ResultBox box) const { return resultTexts[static_cast<int>(box)]; }
    bool resultShown(ResultBox box) const { return resultVisible[static_cast<int>(box)]; }

    void setBoxText(int box, const QString& text) override { boxTexts[box] = text; }
    void setBoxVisible(int box, bool visible) override { boxVisible[box] = visible; }
    void setBoxReadOnly(int box) override { boxReadOnly[box] = true; }

    void setOptionVisible(int index, bool visible) override { optionVisible[index] = visible; }
    void setOptionCaption(int index, const QString& caption) override {
        optionCaptions[index] = caption;
    }
    bool isOptionSelected(int index) const override { return optionSelected[index]; }
    void deselectOption(int index) override { optionSelected[index] = false; }

    void setCheckVisible(int index, bool visible) override { checkVisible[index] = visible; }
    int checkState(int index) const override { return checks[index]; }
    void clearCheck(int index) override { checks[index] = 0; }

    void setSubmitVisible(bool visible) override { submitVisible = visible; }
    void setSubmitCaption(const QString& caption) override { submitCaption = caption; }

    void setResultVisible(ResultBox box, bool visible) override {
        resultVisible[static_cast<int>(box)] = visible;
    }
    void setResultText(ResultBox box, const QString& text) override {
        resultTexts[static_cast<int>(box)] = text;
    }
    QString resultText(ResultBox box) const override { return result(box); }

    void showError(const QString& text, const QString& title) override {
        messages.push_back({text, title});
    }

    void setFileFilter(const QString& newFilter) override { filter = newFilter; }
    std::optional<QString> askOpenFileName() override {
        ++dialogs;
        if (dialogAnswers.empty()) return std::nullopt;
        std::optional<QString> answer;
        answer.swap(dialogAnswers.front());
        dialogAnswers.pop_front();
        return answer;
    }

    void showInformation(const QString& text, const QString& title) override {
        informations.push_back({text, title});
    }

    std::optional<lab::ServedName> askServedName(const QString& title, bool askName) override {
        ++nameDialogs;
        nameTitle = title;
        nameAsked = askName;
        if (nameAnswers.empty()) return std::nullopt;
        lab::ServedName answer = nameAnswers.front();
        nameAnswers.pop_front();
        return answer;
    }

    void closeWindow() override { closed = true; }
};

}  // namespace examdesk::testing
