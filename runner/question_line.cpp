#include "runner/question_line.h"

#include "testfile/record.h"

namespace examdesk {

namespace {

std::optional<int> ModeValue(char32_t mode, ModeConversion conversion) {
    if (conversion == ModeConversion::Strict) return testfile::StrictDigitValue(mode);
    return testfile::LenientDigitValue(mode);
}

// Multiple-answer keys: every digit 1 to 4 marks its answer, anything else is
// passed over.
void MarkCorrectAnswer(char32_t character, std::array<std::uint8_t, 4>& flags) {
    if (character >= U'1' && character <= U'4') flags[character - U'1'] = 1;
}

}  // namespace

std::optional<LoadedQuestion> ReadQuestionLine(std::string_view storedLine,
                                               ModeConversion conversion) {
    testfile::RecordCursor cursor(storedLine);
    const auto mode = cursor.Mode();
    if (!mode) return std::nullopt;
    const auto modeValue = ModeValue(*mode, conversion);
    if (!modeValue) return std::nullopt;

    LoadedQuestion question;
    question.multiAnswer = *modeValue != 0;
    for (;;) {
        const auto step = cursor.Next();
        question.fieldNo = static_cast<std::uint8_t>(cursor.FieldNo());
        if (step.status == testfile::RecordCursor::Status::Damaged) return std::nullopt;
        if (step.status == testfile::RecordCursor::Status::End) return question;
        if (step.field < testfile::CorrectField) {
            question.texts[step.field] += step.character;
        } else if (question.multiAnswer) {
            MarkCorrectAnswer(step.character, question.correctFlags);
        } else {
            // Only the first character of a single-answer key counts; the
            // rest of the line is not looked at.
            question.correctIndex =
                static_cast<std::int16_t>(testfile::LenientDigitValue(step.character));
            return question;
        }
    }
}

}  // namespace examdesk
