// What the formats that give each answer a part of the mark (GIFT, Moodle
// XML) share: in reading, the four answers a test's question has and which of
// them are correct; in writing, the part of the mark of a correct answer.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <optional>

#include "banks/bank.h"

namespace banks {

// The refusal of a question read with `count` answers; nothing for four.
inline std::optional<Refusal> AnswerCountRefusal(qsizetype count) {
    if (count == 4) return std::nullopt;
    return Refusal(RefusalCause::AnswerCount).withCount(int(count));
}

// Marks the correct answers from the percent of the mark each earns: in a
// multiple-answer question every answer that earns something, in a
// single-answer one the answers that earn `whole` or more. The refusal when a
// single-answer question's answer earns only a part.
inline std::optional<Refusal> MarkCorrectAnswers(BankQuestion& question,
                                                 const std::array<double, 4>& percents,
                                                 double whole) {
    for (int n = 0; n < 4; ++n) {
        const double percent = percents[std::size_t(n)];
        if (question.multiAnswer) {
            question.correct[std::size_t(n)] = percent > 0;
        } else if (percent >= whole) {
            question.correct[std::size_t(n)] = true;
        } else if (percent > 0) {
            return Refusal(RefusalCause::PartOfMark).withField(n + 1).withPercent(percent);
        }
    }
    return std::nullopt;
}

inline int CorrectCount(const BankQuestion& question) {
    return static_cast<int>(std::count(question.correct.cbegin(), question.correct.cend(), true));
}

// The refusal of a question whose marks the format cannot give: a
// single-answer one without exactly one correct answer (named with the
// format's `name`), a multiple-answer one without any (`noCorrect`, as the
// correct answers must make 100 % together). Nothing for every other question.
inline std::optional<Refusal> CorrectCountRefusal(const BankQuestion& question, const QString& name,
                                                  RefusalCause noCorrect) {
    const int correctCount = CorrectCount(question);
    if (!question.multiAnswer && correctCount != 1) {
        return Refusal(RefusalCause::SingleAnswerNotOneCorrect)
            .withCount(correctCount)
            .withValue(name);
    }
    if (question.multiAnswer && correctCount == 0) return Refusal{noCorrect};
    return std::nullopt;
}

// The percent of the mark each correct answer of a multiple-answer question earns.
inline QString ShareOfMark(const BankQuestion& question) {
    return QString::number(100.0 / CorrectCount(question), 'g', 7);
}

}  // namespace banks
