// The lab's live view for the session tests: what was shown kept, the
// teacher's answers given in advance.
#pragma once

#include <deque>
#include <optional>

#include "hall/lab_view.h"

namespace hall::testing {

// Each asking method stores its question before it returns the preset answer, so a test can check
// what was asked even when the answer is a cancel. Fields holding one value keep the last call
// only, while errors pile up in order.
class FakeLabView : public LabView {
  public:
    std::optional<LabStart> askLabStart(const LabStart& start) override {
        asked = start;
        if (!startAnswer) return std::nullopt;
        LabStart answer = *startAnswer;
        // The path comes from the question, so a test can preset the other fields without it; a
        // path set in startAnswer is overwritten.
        answer.testPath = start.testPath;
        return answer;
    }
    void showLabBoard(const LabBoard& shown) override { board = shown; }
    void showCandidates(const Table& rows) override { candidates = rows; }
    std::optional<int> chosenCandidate() const override { return chosen; }
    std::optional<int> askMinutes(const QString& whom) override {
        minutesAskedFor = whom;
        return minutes;
    }
    bool confirm(const QString& text, const QString&) override {
        confirmed = text;
        return yes;
    }
    void showLabError(const QString& text) override { errors.push_back(text); }
    std::optional<QString> askShortcutPath(const FileQuestion& question) override {
        shortcutAsked = question;
        return shortcutPath;
    }
    void showLabStatus(const QString& text) override { status = text; }

    // A cell of the candidates' table.
    QString cell(std::size_t row, std::size_t column) const {
        // at() throws when the row or column is missing, so a table that is too short fails the
        // test instead of reading past its end.
        return candidates.rows.at(row).at(column).text;
    }

    std::optional<LabStart> startAnswer;  // nothing: the dialog cancelled
    std::optional<int> chosen;
    std::optional<int> minutes;
    bool yes = true;
    std::optional<QString> shortcutPath;  // nothing: the dialog cancelled

    std::optional<LabStart> asked;
    LabBoard board;
    Table candidates;
    QString minutesAskedFor;
    QString confirmed;
    std::deque<QString> errors;
    std::optional<FileQuestion> shortcutAsked;
    QString status;
};

}  // namespace hall::testing
