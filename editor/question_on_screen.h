// The question in the window: its validation and stored line, its marks, and
// filling it from a stored line.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <string_view>

#include "editor/editor_view.h"

namespace examforge {

// The outcome of checking the question on screen for a commit.
struct PreparedQuestion {
    QString refusal;         // the message that refuses it; empty when accepted
    std::string storedLine;  // its stored line, without the line break, when accepted

    bool accepted() const { return refusal.isEmpty(); }
};

// Validates the question on screen, gathers its correct digits from the marks
// of the current mode and composes and scrambles its record. A refusal names
// the first fault: an empty text, a "*" in a text, a character that cannot be
// stored, and in single-answer mode no option selected.
PreparedQuestion PrepareQuestion(const EditorView& view, bool multiAnswer);

// The digits of the correct answers, ascending: the ticked boxes in
// multiple-answer mode, the selected option otherwise.
std::u32string GatherCorrectDigits(const EditorView& view, bool multiAnswer);

// Shows the marks of one mode and hides those of the other.
void ShowMarksOf(EditorView& view, bool multiAnswer);

// Unselects every option and unticks every box.
void ClearMarks(EditorView& view);

void ClearTexts(EditorView& view);

// The marks of both modes and the mode shown, to be put back as they were.
struct MarksOnScreen {
    bool multiAnswer = false;
    std::array<bool, MarkCount> optionSelected{};
    std::array<int, MarkCount> checkStates{};
};
MarksOnScreen ReadMarks(const EditorView& view, bool multiAnswer);
void RestoreMarks(EditorView& view, const MarksOnScreen& marks);

// Fills an empty, unmarked question from a stored line, read by
// testfile::EditorLoad, and shows the marks of its mode; gives that mode (true
// for multiple answers).
bool LoadStoredLine(EditorView& view, std::string_view storedLine);

}  // namespace examforge
