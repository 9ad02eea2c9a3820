#include "testfile/record.h"

#include <array>

#include "testfile/cp1251.h"

namespace testfile {

std::u32string ComposeRecord(bool multiple, std::u32string_view question,
                             const AnswerTexts& answers, std::u32string_view correctDigits) {
    std::u32string plain;
    std::size_t size = question.size() + correctDigits.size() + 7;
    for (const auto& answer : answers) size += answer.size();
    plain.reserve(size);
    plain += multiple ? U'1' : U'0';
    plain += question;
    plain += Separator;
    for (const auto& answer : answers) {
        plain += answer;
        plain += Separator;
    }
    plain += correctDigits;
    plain += Separator;
    return plain;
}

namespace {

constexpr ScrambleError ScrambleCodeInto(std::uint8_t plainCode, std::uint8_t& stored) {
    if (plainCode < ScrambleOffset) return ScrambleError::CodeBelowOffset;
    const auto lowered = static_cast<std::uint8_t>(plainCode - ScrambleOffset);
    if (lowered == '\r' || lowered == '\n') return ScrambleError::StoredAsLineBreak;
    stored = lowered;
    return ScrambleError::None;
}

// A stored byte no code can have (the highest code, 255, is stored as 250).
constexpr std::uint8_t Refused = 0xFF;

// The stored byte of every character in the pages of the encode table, so that
// scrambling costs one lookup a character: a character outside the code page
// is stored as "?", one that cannot be stored as Refused.
struct StoredTable {
    std::array<std::array<std::uint8_t, 256>, 5> pages{};
};

constexpr std::uint8_t StoredByteOfCode(std::uint16_t code) {
    std::uint8_t stored = Refused;
    ScrambleCodeInto(static_cast<std::uint8_t>(code == detail::NoCode ? '?' : code), stored);
    return stored;
}

constexpr StoredTable MakeStoredTable() {
    StoredTable table;
    for (std::size_t slot = 0; slot < table.pages.size(); ++slot) {
        for (std::size_t low = 0; low < 256; ++low) {
            table.pages[slot][low] = StoredByteOfCode(detail::kEncodeTable.pages[slot][low]);
        }
    }
    return table;
}

constexpr StoredTable kStoredTable = MakeStoredTable();
constexpr std::uint8_t kStoredQuestionMark = StoredByteOfCode(detail::NoCode);

std::uint8_t StoredByteOf(char32_t character) {
    if (character >= detail::PagedLimit) return kStoredQuestionMark;
    return kStoredTable.pages[detail::kEncodeTable.pageOf[character >> 8]][character & 0xFF];
}

// Stores one character; true when it cannot be stored.
bool StoreCharacter(char32_t character, char& out) {
    const std::uint8_t stored = StoredByteOf(character);
    out = static_cast<char>(stored);
    return stored == Refused;
}

}  // namespace

ScrambleError ScrambleCode(std::uint8_t plainCode, std::uint8_t& stored) {
    return ScrambleCodeInto(plainCode, stored);
}

ScrambleResult ScrambleRecord(std::u32string_view plain) {
    ScrambleResult result;
    result.stored.resize(plain.size());
    // One pass that only notes whether a character was refused; which one is
    // looked for afterwards, and only then.
    bool refused = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        refused |= StoreCharacter(plain[i], result.stored[i]);
    }
    if (!refused) return result;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t stored = 0;
        const ScrambleError error = ScrambleCode(EncodeCp1251OrQuestionMark(plain[i]), stored);
        if (error != ScrambleError::None) {
            result.stored.clear();
            result.error = error;
            result.failedAt = i;
            return result;
        }
    }
    return result;  // not reached: the first pass met a refused character
}

std::optional<char32_t> UnscrambleChar(std::uint8_t stored) {
    const char32_t plain = detail::kPlainOfStored[stored];
    if (plain == detail::CannotUnscramble) return std::nullopt;
    return plain;
}

std::optional<int> StrictDigitValue(char32_t character) {
    if (character < U'0' || character > U'9') return std::nullopt;
    return static_cast<int>(character - U'0');
}

int LenientDigitValue(char32_t character) { return StrictDigitValue(character).value_or(0); }

}  // namespace testfile
