/*
 * Turns a stored line into the question the session shows and grades, moving the parsed texts over
 * and keeping the key in the form its kind is graded by.
 */
#include "runner/question_line.h"

namespace examdesk {

std::optional<LoadedQuestion> ReadQuestionLine(std::string_view storedLine,
                                               const testfile::ReadingRules& rules) {
    testfile::StoredQuestion read = testfile::ReadStoredQuestion(storedLine, rules);
    if (read.refused) return std::nullopt;

    LoadedQuestion question;
    question.multiAnswer = read.multiple;
    question.texts[0] = std::move(read.question);
    for (std::size_t n = 0; n < read.answers.size(); ++n) {
        question.texts[n + 1] = std::move(read.answers[n]);
    }
    // The key field of the other kind keeps its zeros.
    for (std::size_t k = 0; k < read.correct.size(); ++k) {
        if (!read.correct[k]) continue;
        if (question.multiAnswer) {
            question.correctFlags[k] = 1;
        } else {
            // Counted from 1, since 0 means no correct answer: a flag at k = 2 gives 3. With
            // several flags set, the last one wins.
            question.correctIndex = static_cast<std::int16_t>(k + 1);
        }
    }
    question.fieldNo = static_cast<std::uint8_t>(read.fieldNo);
    return question;
}

}  // namespace examdesk
