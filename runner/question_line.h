// A stored line as the runner puts it to the candidate: the five texts and the
// key of the question, read by the runner's rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "testfile/stored_question.h"

namespace examdesk {

struct LoadedQuestion {
    bool multiAnswer = false;
    std::array<std::u32string, 5> texts;  // question, answers 1 to 4
    // Single-answer: the number of the correct answer; 0 when the key names
    // none, and for a line without a CorrectField, so that no stale key from
    // an earlier question is used.
    std::int16_t correctIndex = 0;
    // Multiple-answer: 1 at index n-1 when answer n is correct.
    std::array<std::uint8_t, 4> correctFlags{};
    // Separators the walk passed (0 to 5).
    std::uint8_t fieldNo = 0;
};

// The question of a stored line, read by testfile::RunnerFirstLine or
// testfile::RunnerLaterLine; nothing when those rules refuse the line.
std::optional<LoadedQuestion> ReadQuestionLine(std::string_view storedLine,
                                               const testfile::ReadingRules& rules);

}  // namespace examdesk
