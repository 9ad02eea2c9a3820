// The Windows-1251 table against the system's converter, glibc iconv.
#include "testfile/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace testfile {
namespace {

// One iconv conversion direction; Convert gives nothing when iconv refuses the input.
class Iconv {
  public:
    // iconv_open takes the target encoding first and the source second, so ("UTF-32LE", "CP1251")
    // decodes and the swapped pair encodes. A failed open yields the value -1, which valid() tests
    // for.
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(handle_);
    }
    // A copy would hold the same handle, and the two destructors would close it twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> Convert(std::string input) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        // One character needs at most four bytes in either direction used here, so 16 never runs
        // out. A full buffer would make iconv fail and look like a refused character.
        std::string output(16, '\0');
        char* in = input.data();
        char* out = output.data();
        std::size_t inLeft = input.size();
        std::size_t outLeft = output.size();
        if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        // outLeft counts the bytes iconv did not write: a decoded character leaves 12 of 16, so
        // the string shrinks to 4.
        output.resize(output.size() - outLeft);
        return output;
    }

  private:
    iconv_t handle_;
};

std::string Utf32Le(char32_t character) {
    std::string bytes;
    // Lowest byte first, as UTF-32LE wants: U+0416 becomes 16 04 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((character >> shift) & 0xFF);
    }
    return bytes;
}

TEST(Cp1251Test, DecodingAgreesWithIconvForEveryCode) {
    // The byte order is named because plain "UTF-32" makes glibc put a byte order mark before the
    // character.
    Iconv iconv("UTF-32LE", "CP1251");
    ASSERT_TRUE(iconv.valid());
    for (int code = 0; code < 256; ++code) {
        const auto expected = iconv.Convert(std::string(1, static_cast<char>(code)));
        const char32_t decoded = DecodeCp1251(static_cast<std::uint8_t>(code));
        if (expected) {
            EXPECT_EQ(Utf32Le(decoded), *expected) << "code " << code;
        } else {
            EXPECT_EQ(decoded, ReplacementCharacter) << "code " << code;
        }
    }
}

TEST(Cp1251Test, EncodingAgreesWithIconvForEveryUnicodeCharacter) {
    Iconv iconv("CP1251", "UTF-32LE");
    ASSERT_TRUE(iconv.valid());
    // Counts the characters both sides encode, so that agreement on too few or too many still
    // fails at the end.
    int encodable = 0;
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) continue;  // surrogates are no characters
        auto expected = iconv.Convert(Utf32Le(character));
        // glibc drops the Unicode tag characters (U+E0000 to U+E007F) without a
        // byte: they have no code page either.
        if (expected && expected->empty()) expected.reset();
        const auto encoded = EncodeCp1251(character);
        // ASSERT rather than EXPECT: a broken table stops at its first mismatch and does not
        // report over a million characters. Once it holds, `expected` has a value whenever
        // `encoded` has one.
        ASSERT_EQ(encoded.has_value(), expected.has_value())
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
        if (!encoded) continue;
        ++encodable;
        ASSERT_EQ(std::string(1, static_cast<char>(*encoded)), *expected)
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
    EXPECT_EQ(encodable, 255);  // every code but the undefined 0x98
}

TEST(Cp1251Test, EveryDefinedCodeEncodesBackToItself) {
    for (int code = 0; code < 256; ++code) {
        const char32_t decoded = DecodeCp1251(static_cast<std::uint8_t>(code));
        if (decoded == ReplacementCharacter) continue;
        EXPECT_EQ(EncodeCp1251(decoded), std::optional<std::uint8_t>(code)) << "code " << code;
    }
}

TEST(Cp1251Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // U+00C0 and U+0098 have numbers that fit in a byte, so an encoder that passed small numbers
    // straight through would fail here. U+0100 would catch one that cut the number down to its low
    // byte.
    for (const char32_t character :
         {U'\u4E2D', U'\U0001F600', U'\u0098', ReplacementCharacter, U'\u00C0', U'\u0100'}) {
        EXPECT_EQ(EncodeCp1251(character), std::nullopt)
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
        EXPECT_EQ(EncodeCp1251OrQuestionMark(character), '?')
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
    EXPECT_EQ(EncodeCp1251OrQuestionMark(U'Я'), 0xDF);
    EXPECT_EQ(EncodeCp1251OrQuestionMark(U'€'), 0x88);
}

}  // namespace
}  // namespace testfile
