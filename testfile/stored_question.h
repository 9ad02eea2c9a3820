// One stored line read into a question, with everything about the line that
// keeps it from being a complete question as the two programs read it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testfile {

// What can be wrong with a stored line, in the order a reader meets it.
enum class LineFault {
    Empty,                    // an empty line holds no question
    TooLong,                  // longer than the editor can load
    CannotUnscramble,         // a byte whose raised code would pass 255
    TooFewSeparators,         // the line ends before its fifth separator
    ModeNotZeroOrOne,         // the mode character is neither "0" nor "1"
    SingleKeyNamesNoAnswer,   // single answer: not one digit 1 to 4, then only "*"
    MultipleKeyNotAscending,  // multiple answers: digits 1 to 4 not ascending, each once
    QuestionMark,  // a "?" inside a word, maybe a character the code page lacked (a note)
};

struct LineProblem {
    LineFault fault = LineFault::Empty;
    std::size_t column = 0;  // 1-based byte of the line where it is; 0 for the whole line
    int separators = 0;      // with TooFewSeparators: how many the line holds
};

// The longest stored line that the editor loads.
inline constexpr std::size_t LongestLoadableLine = 32766;

struct StoredQuestion {
    bool multiple = false;
    char32_t mode = 0;        // the plain mode character; 0 when there is none
    std::u32string question;  // the texts as read, line breaks as CR LF
    std::array<std::u32string, 4> answers;
    std::u32string key;                 // the CorrectField without the "*" that closes it
    std::array<bool, 4> correct{};      // answer n is correct[n - 1]
    std::vector<LineProblem> problems;  // in the order of the line

    // The first problem that keeps the line from being a complete question,
    // or none; a QuestionMark note does not count.
    const LineProblem* firstFault() const;
    // True when both programs read the line as a complete question.
    bool complete() const { return firstFault() == nullptr; }
};

// Reads one stored line (without its line break). Damage is reported, never
// fatal: the texts hold what was read up to it.
StoredQuestion ReadStoredQuestion(std::string_view storedLine);

}  // namespace testfile
