// The question record: composing its plain text, scrambling it into the
// stored line, and walking a stored line field by field.
//
// Plain record: the mode digit, question, "*", answer 1 to 4 each followed by
// "*", CorrectField, "*". Stored line: every character's Windows-1251 code
// lowered by ScrambleOffset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "testfile/cp1251_table.h"

namespace testfile {

// Lowering by 5 keeps every printable character (from 32), CR (13) and LF (10)
// at or above zero, and none of them lands on CR or LF: printable characters
// go to 27 and up, CR to 8, LF to 5. Only the control codes below 5 and the
// codes 15 and 18 (which would be stored as LF and CR) cannot be stored.
inline constexpr int ScrambleOffset = 5;

inline constexpr char32_t Separator = U'*';

namespace detail {

// The plain character of every stored byte, so that the walk costs one lookup
// a character; CannotUnscramble where the raised code would pass 255.
inline constexpr char32_t CannotUnscramble = 0xFFFFFFFF;

constexpr std::array<char32_t, 256> MakePlainOfStored() {
    std::array<char32_t, 256> table{};
    for (int stored = 0; stored < 256; ++stored) {
        const int code = stored + ScrambleOffset;
        table[stored] = code > 255 ? CannotUnscramble : DecodeCode(static_cast<std::uint8_t>(code));
    }
    return table;
}

inline constexpr std::array<char32_t, 256> kPlainOfStored = MakePlainOfStored();

}  // namespace detail

// Fields of a record as the walk numbers them: 0 the question, 1 to 4 the
// answers, 5 everything after the fifth separator.
inline constexpr int QuestionField = 0;
inline constexpr int CorrectField = 5;

using AnswerTexts = std::array<std::u32string, 4>;

// The plain record; checks nothing, the caller has validated the pieces.
std::u32string ComposeRecord(bool multiple, std::u32string_view question,
                             const AnswerTexts& answers, std::u32string_view correctDigits);

enum class ScrambleError {
    None,
    CodeBelowOffset,    // the stored code would be negative
    StoredAsLineBreak,  // the stored code would be CR or LF and split the line
};

struct ScrambleResult {
    std::string stored;  // the stored line, without its line break; empty on failure
    ScrambleError error = ScrambleError::None;
    std::size_t failedAt = 0;  // index in the plain text of the refused character

    bool ok() const { return error == ScrambleError::None; }
};

// The stored form of one character's Windows-1251 code, or the reason it has none.
ScrambleError ScrambleCode(std::uint8_t plainCode, std::uint8_t& stored);

// The stored line of a plain record. A character outside Windows-1251 is
// stored as "?". Either every character is stored or nothing is.
ScrambleResult ScrambleRecord(std::u32string_view plain);

// The plain character of a stored byte; nothing when its code raised by
// ScrambleOffset would pass 255.
std::optional<char32_t> UnscrambleChar(std::uint8_t stored);

// Numeric value of a one-character text: strictly (a decimal digit or nothing)
// and leniently (0 for anything that is not a decimal digit).
std::optional<int> StrictDigitValue(char32_t character);
int LenientDigitValue(char32_t character);

// Walks one stored line (read without its line break). The first character is
// the mode; every later character is given in its plain form with the field it
// belongs to. The five separators that end fields 0 to 4 are consumed by the
// walk and not given; every character after the fifth, "*" included, is given
// as part of the CorrectField. The line must outlive the cursor.
class RecordCursor {
  public:
    explicit RecordCursor(std::string_view storedLine) : line_(storedLine) {}

    // The plain mode character; nothing for an empty line or a byte that
    // cannot be unscrambled.
    std::optional<char32_t> Mode() const;

    enum class Status { Character, End, Damaged };

    struct Step {
        Status status = Status::End;
        char32_t character = 0;    // with Character: the plain character
        int field = 0;             // with Character: 0 to 5
        std::size_t position = 0;  // byte index in the line of this step
    };

    // The next character of the walk. After End or Damaged the walk stays there.
    Step Next();

    // Separators passed so far (0 to 5).
    int fieldNo() const { return fieldNo_; }

  private:
    std::string_view line_;
    std::size_t position_ = 1;
    int fieldNo_ = 0;
    bool damaged_ = false;
};

inline std::optional<char32_t> RecordCursor::Mode() const {
    if (line_.empty()) return std::nullopt;
    const char32_t plain = detail::kPlainOfStored[static_cast<std::uint8_t>(line_.front())];
    if (plain == detail::CannotUnscramble) return std::nullopt;
    return plain;
}

inline RecordCursor::Step RecordCursor::Next() {
    const std::size_t size = line_.size();
    for (std::size_t at = position_; at < size; ++at) {
        const char32_t plain = detail::kPlainOfStored[static_cast<std::uint8_t>(line_[at])];
        if (plain == Separator && fieldNo_ < CorrectField) {
            ++fieldNo_;
            continue;
        }
        position_ = at + 1;
        if (plain == detail::CannotUnscramble) {
            damaged_ = true;
            position_ = size;  // nothing after the damage is walked
            return {Status::Damaged, 0, fieldNo_, at};
        }
        return {Status::Character, plain, fieldNo_, at};
    }
    position_ = size;
    return {damaged_ ? Status::Damaged : Status::End, 0, fieldNo_, position_};
}

}  // namespace testfile
