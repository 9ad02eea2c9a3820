// Reading one stored line as the runner puts it to the candidate: the mode
// with a strict or lenient conversion, the five texts and the key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace examdesk {

enum class ModeConversion {
    Strict,   // the first line of a test: the mode must be a decimal digit
    Lenient,  // later lines: anything but a digit reads as 0
};

struct LoadedQuestion {
    bool multiAnswer = false;
    std::array<std::u32string, 5> texts;  // question, answers 1 to 4
    // Single-answer: the number of the correct answer. A line without a
    // CorrectField has none, 0, so that no stale key from an earlier
    // question is used.
    std::int16_t correctIndex = 0;
    // Multiple-answer: 1 at index n-1 when answer n is correct.
    std::array<std::uint8_t, 4> correctFlags{};
    // Separators the walk passed (0 to 5).
    std::uint8_t fieldNo = 0;
};

// The question of a stored line; nothing when the line is empty, its mode
// fails the conversion, or a character that the walk reaches cannot be
// unscrambled.
std::optional<LoadedQuestion> ReadQuestionLine(std::string_view storedLine,
                                               ModeConversion conversion);

}  // namespace examdesk
