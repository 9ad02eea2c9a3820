// What the readers of the formats that give each answer a part of the mark
// (GIFT, Moodle XML) share: the four answers a test's question has, and
// which of them are correct.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "kvt/bank.h"

namespace kvt {

// The refusal of a question read with `count` answers; nothing for four.
inline std::optional<QString> AnswerCountRefusal(qsizetype count) {
    if (count == 4) return std::nullopt;
    return QStringLiteral("Ответов в вопросе: %1, а у вопроса теста их ровно четыре").arg(count);
}

// Marks the correct answers from the percent of the mark each earns: in a
// multiple-answer question every answer that earns something, in a
// single-answer one the answers that earn `whole` or more. The refusal when a
// single-answer question's answer earns only a part.
inline std::optional<QString> MarkCorrectAnswers(BankQuestion& question,
                                                 const std::array<double, 4>& percents,
                                                 double whole) {
    for (int n = 0; n < 4; ++n) {
        const double percent = percents[std::size_t(n)];
        if (question.multiAnswer) {
            question.correct[std::size_t(n)] = percent > 0;
        } else if (percent >= whole) {
            question.correct[std::size_t(n)] = true;
        } else if (percent > 0) {
            return QStringLiteral(
                       "Ответ %1 приносит часть балла (%2 %): в тесте ответ либо верен, либо нет")
                .arg(n + 1)
                .arg(percent);
        }
    }
    return std::nullopt;
}

}  // namespace kvt
