/*
 * Turns the question in the window into one scrambled record line, and fills the window back from
 * such a line. Nothing is kept here between calls: the view holds the texts and marks, and the
 * caller passes the mode in. A commit reads the texts, then the marks as digits, composes and
 * scrambles them, and stops at the first fault with a message. A load goes the other way and
 * returns the mode it found in the line.
 */
#include "editor/question_on_screen.h"

#include <algorithm>

#include "testfile/record.h"
#include "testfile/stored_question.h"

namespace examforge {

namespace {

using BoxTexts = std::array<std::u32string, BoxCount>;

BoxTexts ReadTexts(const EditorView& view) {
    BoxTexts texts;
    for (int box = 0; box < BoxCount; ++box) texts[box] = view.text(box).toStdU32String();
    return texts;
}

}  // namespace

PreparedQuestion PrepareQuestion(const EditorView& view, bool multiAnswer) {
    const BoxTexts texts = ReadTexts(view);
    const auto any = [&](auto predicate) {
        return std::any_of(texts.begin(), texts.end(), predicate);
    };
    if (any([](const std::u32string& text) { return text.empty(); })) {
        return {QStringLiteral("Вы не ввели вопрос или ответы.Для успешного создания вопроса "
                               "заполните все поля."),
                {}};
    }
    // The format has no escape for the separator: a "*" would shift every
    // later field when the record is read back.
    if (any([](const std::u32string& text) {
            return text.find(testfile::Separator) != text.npos;
        })) {
        return {QStringLiteral("Вопрос и ответы не могут содержать символ «*»."), {}};
    }
    // Gathered before the scramble but judged after it, so a text that cannot be stored is
    // reported ahead of a missing mark.
    const std::u32string digits = GatherCorrectDigits(view, multiAnswer);
    const std::u32string plain = testfile::ComposeRecord(
        multiAnswer, texts[QuestionBox], {texts[1], texts[2], texts[3], texts[4]}, digits);
    testfile::ScrambleResult scrambled = testfile::ScrambleRecord(plain);
    if (!scrambled.ok()) {
        return {QStringLiteral("Вопрос или ответы содержат символ, который нельзя сохранить в "
                               "файле теста."),
                {}};
    }
    // Only single-answer mode insists on a mark: in multiple-answer mode no ticks give empty
    // digits, and the question is accepted with no correct answer.
    if (!multiAnswer && digits.empty()) {
        return {QStringLiteral("Вы не ввели правильный вариант ответа.Для успешного создания "
                               "вопроса выберете вариант,который нужно считать правильным"),
                {}};
    }
    return {{}, std::move(scrambled.stored)};
}

std::u32string GatherCorrectDigits(const EditorView& view, bool multiAnswer) {
    std::u32string digits;
    for (int k = 0; k < MarkCount; ++k) {
        // Index 0 stands for answer 1, so boxes 0 and 2 ticked give "13", while option 2 selected
        // gives "3".
        const char32_t digit = U'1' + static_cast<char32_t>(k);
        if (multiAnswer) {
            if (view.checkState(k) == 1) digits += digit;
        } else if (view.isOptionSelected(k)) {
            // One option of the group is selected; were there more, the last wins.
            digits.assign(1, digit);
        }
    }
    return digits;
}

void ShowMarksOf(EditorView& view, bool multiAnswer) {
    for (int k = 0; k < MarkCount; ++k) {
        view.setOptionVisible(k, !multiAnswer);
        view.setCheckVisible(k, multiAnswer);
    }
}

void ClearMarks(EditorView& view) {
    for (int k = 0; k < MarkCount; ++k) {
        view.deselectOption(k);
        view.setChecked(k, false);
    }
}

void ClearTexts(EditorView& view) {
    for (int box = 0; box < BoxCount; ++box) view.setText(box, QString());
}

MarksOnScreen ReadMarks(const EditorView& view, bool multiAnswer) {
    MarksOnScreen marks;
    marks.multiAnswer = multiAnswer;
    for (int k = 0; k < MarkCount; ++k) {
        marks.optionSelected[k] = view.isOptionSelected(k);
        marks.checkStates[k] = view.checkState(k);
    }
    return marks;
}

void RestoreMarks(EditorView& view, const MarksOnScreen& marks) {
    // The loop below selects options but never deselects one, so a selection made since the marks
    // were read has to be cleared first.
    ClearMarks(view);
    for (int k = 0; k < MarkCount; ++k) {
        if (marks.optionSelected[k]) view.selectOption(k);
        view.setChecked(k, marks.checkStates[k] != 0);
    }
    ShowMarksOf(view, marks.multiAnswer);
}

bool LoadStoredLine(EditorView& view, std::string_view storedLine) {
    const testfile::StoredQuestion read =
        testfile::ReadStoredQuestion(storedLine, testfile::EditorLoad);
    // Marks are only added here, so one left from an earlier question would count as correct at
    // the next commit; they have to be clear beforehand.
    for (int k = 0; k < MarkCount; ++k) {
        if (!read.correct[k]) continue;
        if (read.multiple) {
            view.setChecked(k, true);
        } else {
            view.selectOption(k);
        }
    }
    view.setText(QuestionBox, QString::fromStdU32String(read.question));
    // The answer boxes start at 1 and the answers at 0: box 4 shows answers[3].
    for (int n = 1; n < BoxCount; ++n)
        view.setText(n, QString::fromStdU32String(read.answers[n - 1]));
    // Also after a stopped load the marks shown are those of the mode that the
    // next commit reads.
    ShowMarksOf(view, read.multiple);
    return read.multiple;
}

}  // namespace examforge
