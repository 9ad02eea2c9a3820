// One stored line read into a question by the rules of the program that reads
// it, with everything about the line that keeps it from being a complete
// question as the two programs read it.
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

// How a reader takes a line that is no well-formed record. Every program reads
// a line through the one walk below, with one of the rule sets after these.

// A mode character that is no decimal digit.
enum class OnModeNotADigit {
    RefuseLine,     // the line gives no question
    ReadAsSingle,   // a single-answer question, read on as any other
    ReadNoFurther,  // a single-answer question of which nothing more is read
};

// A byte that cannot be unscrambled, or an empty line with no mode to read.
enum class OnUnreadable {
    RefuseLine,     // the line gives no question
    ReadNoFurther,  // what was read before it stays
};

// The CorrectField of a single-answer question.
enum class SingleAnswerKey {
    // Its first character names the answer (when a digit 1 to 4); nothing
    // after it is read, unless every problem is looked for.
    FirstCharacter,
    // Each digit 1 to 4 names the answer, the last one counts; a "*" is
    // passed over and any other character ends the read.
    LastDigitBeforeStray,
};

struct ReadingRules {
    OnModeNotADigit modeNotADigit;
    OnUnreadable unreadable;
    SingleAnswerKey singleAnswerKey;
    // Looks for every problem, notes included, and so reads each line to its
    // end or to a byte that cannot be unscrambled.
    bool listProblems;
};

// The runner's first line: a test that does not start with a question it can
// read is not opened.
inline constexpr ReadingRules RunnerFirstLine{OnModeNotADigit::RefuseLine, OnUnreadable::RefuseLine,
                                              SingleAnswerKey::FirstCharacter, false};
// The runner's later lines: an unreadable one is passed over, any mode that is
// no digit reads as single.
inline constexpr ReadingRules RunnerLaterLine{OnModeNotADigit::ReadAsSingle,
                                              OnUnreadable::RefuseLine,
                                              SingleAnswerKey::FirstCharacter, false};
// The editor fills its window as far as a line can be read, for the author to
// mend the rest.
inline constexpr ReadingRules EditorLoad{OnModeNotADigit::ReadNoFurther,
                                         OnUnreadable::ReadNoFurther,
                                         SingleAnswerKey::LastDigitBeforeStray, false};
// kvt: every problem of the line, the marks as the runner reads them.
inline constexpr ReadingRules LineCheck{OnModeNotADigit::ReadAsSingle, OnUnreadable::ReadNoFurther,
                                        SingleAnswerKey::FirstCharacter, true};

struct StoredQuestion {
    bool multiple = false;
    char32_t mode = 0;        // the plain mode character; 0 when there is none
    std::u32string question;  // the texts as read, line breaks as CR LF
    std::array<std::u32string, 4> answers;
    std::u32string key;                 // the CorrectField as read, without its closing "*"
    std::array<bool, 4> correct{};      // answer n is correct[n - 1]
    int fieldNo = 0;                    // separators the read passed, 0 to 5
    bool refused = false;               // the rules refuse the line: it gives no question
    std::vector<LineProblem> problems;  // with listProblems: in the order of the line

    // The first problem that keeps the line from being a complete question,
    // or none; a QuestionMark note does not count.
    const LineProblem* firstFault() const;
    // True when both programs read the line as a complete question.
    bool complete() const { return firstFault() == nullptr; }
};

// Reads one stored line (without its line break) by the given rules. Nothing
// in a line is fatal: the texts hold what was read, and `refused` tells
// whether the rules take the line as a question at all.
StoredQuestion ReadStoredQuestion(std::string_view storedLine, const ReadingRules& rules);

}  // namespace testfile
