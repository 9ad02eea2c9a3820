#include "editor/question_on_screen.h"

#include <algorithm>
#include <optional>

#include "testfile/record.h"

namespace examforge {

namespace {

using BoxTexts = std::array<std::u32string, BoxCount>;

BoxTexts ReadTexts(const EditorView& view) {
    BoxTexts texts;
    for (int box = 0; box < BoxCount; ++box) texts[box] = view.text(box).toStdU32String();
    return texts;
}

// The answer a correct-field character names, 1 to 4, or nothing.
std::optional<int> AnswerNumber(char32_t character) {
    const std::optional<int> digit = testfile::StrictDigitValue(character);
    if (digit && *digit >= 1 && *digit <= MarkCount) return digit;
    return std::nullopt;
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
    const std::u32string digits = GatherCorrectDigits(view, multiAnswer);
    const std::u32string plain = testfile::ComposeRecord(
        multiAnswer, texts[QuestionBox], {texts[1], texts[2], texts[3], texts[4]}, digits);
    testfile::ScrambleResult scrambled = testfile::ScrambleRecord(plain);
    if (!scrambled.ok()) {
        return {QStringLiteral("Вопрос или ответы содержат символ, который нельзя сохранить в "
                               "файле теста."),
                {}};
    }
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
    ClearMarks(view);
    for (int k = 0; k < MarkCount; ++k) {
        if (marks.optionSelected[k]) view.selectOption(k);
        view.setChecked(k, marks.checkStates[k] != 0);
    }
    ShowMarksOf(view, marks.multiAnswer);
}

bool LoadStoredLine(EditorView& view, std::string_view storedLine) {
    testfile::RecordCursor cursor(storedLine);
    const std::optional<char32_t> mode = cursor.Mode();
    const std::optional<int> modeDigit = mode ? testfile::StrictDigitValue(*mode) : std::nullopt;
    const bool multiAnswer = modeDigit && *modeDigit != 0;
    BoxTexts texts;
    if (modeDigit) {
        using testfile::RecordCursor;
        for (RecordCursor::Step step = cursor.Next();
             step.status == RecordCursor::Status::Character; step = cursor.Next()) {
            if (step.field < testfile::CorrectField) {
                texts[step.field] += step.character;
                continue;
            }
            const std::optional<int> answer = AnswerNumber(step.character);
            if (multiAnswer) {
                if (answer) view.setChecked(*answer - 1, true);
            } else if (answer) {
                view.selectOption(*answer - 1);
            } else if (step.character != testfile::Separator) {
                break;
            }
        }
    }
    for (int box = 0; box < BoxCount; ++box)
        view.setText(box, QString::fromStdU32String(texts[box]));
    // Also after a stopped load the marks shown are those of the mode that the
    // next commit reads.
    ShowMarksOf(view, multiAnswer);
    return multiAnswer;
}

}  // namespace examforge
