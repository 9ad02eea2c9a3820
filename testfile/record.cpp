#include "testfile/record.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Most texts are printable ASCII and the Cyrillic letters А to я, whose codes
// are U+0020 to U+007F and U+0410 to U+044F less 0x350, none of them refused.
// StoreCommonHalves stores a block of 16 characters with a few vector
// operations, as if all were of that kind, and tells which halves of the block
// (8 characters each, bit h for half h) really were; the others the caller
// stores again one by one.
constexpr std::size_t BlockSize = 16;
constexpr std::size_t HalfSize = 8;
constexpr unsigned BothHalves = 0x3;

#if defined(__SSE2__)
// Eight characters narrowed to 16 bits each. The narrowing saturates: a
// character above U+7FFF becomes 0x7FFF, a value above 0x7FFFFFFF a negative
// one, and neither is common.
inline __m128i LoadHalf(const char32_t* in) {
    return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4)));
}

// The stored values of one half, with bit `half` of commonHalves set when all
// its characters are common.
inline __m128i StoreHalf(__m128i characters, int half, unsigned& commonHalves) {
    const auto within = [&](char16_t first, char16_t last) {
        return _mm_and_si128(_mm_cmpgt_epi16(characters, _mm_set1_epi16(first - 1)),
                             _mm_cmplt_epi16(characters, _mm_set1_epi16(last + 1)));
    };
    const __m128i ascii = within(u' ', 0x7F);
    const __m128i letters = within(u'А', u'я');
    const bool common = _mm_movemask_epi8(_mm_or_si128(ascii, letters)) == 0xFFFF;
    commonHalves |= static_cast<unsigned>(common) << half;
    return _mm_sub_epi16(_mm_sub_epi16(characters, _mm_set1_epi16(ScrambleOffset)),
                         _mm_and_si128(letters, _mm_set1_epi16(u'А' - 0xC0)));
}

unsigned StoreCommonHalves(const char32_t* in, char* out) {
    unsigned commonHalves = 0;
    const __m128i first = StoreHalf(LoadHalf(in), 0, commonHalves);
    const __m128i second = StoreHalf(LoadHalf(in + HalfSize), 1, commonHalves);
    // A common character's stored value is 27 to 250: the saturating pack
    // keeps it as it is.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
    return commonHalves;
}
#else
unsigned StoreCommonHalves(const char32_t*, char*) { return 0; }
#endif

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
    const char32_t* in = plain.data();
    char* out = result.stored.data();
    std::size_t i = 0;
    for (; i + BlockSize <= plain.size(); i += BlockSize) {
        const unsigned commonHalves = StoreCommonHalves(in + i, out + i);
        if (commonHalves == BothHalves) continue;
        for (std::size_t j = 0; j < BlockSize; ++j) {
            if (commonHalves & (1u << (j / HalfSize))) continue;
            refused |= StoreCharacter(in[i + j], out[i + j]);
        }
    }
    for (; i < plain.size(); ++i) refused |= StoreCharacter(in[i], out[i]);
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
