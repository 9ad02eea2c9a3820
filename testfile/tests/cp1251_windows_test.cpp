// The Windows-1251 table against the system's converter on Windows,
// MultiByteToWideChar and WideCharToMultiByte of code page 1251.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>

#include "testfile/cp1251.h"

namespace testfile {
namespace {

constexpr UINT CodePage = 1251;

std::optional<char32_t> SystemDecode(std::uint8_t code) {
    const char byte = static_cast<char>(code);
    wchar_t wide = 0;
    if (MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1) {
        return std::nullopt;
    }
    return static_cast<char32_t>(wide);
}

// Nothing where the code page lacks the character: no best fit, no default.
std::optional<std::uint8_t> SystemEncode(wchar_t character) {
    char byte = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, &character, 1, &byte, 1, nullptr,
                            &usedDefault) != 1 ||
        usedDefault) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(byte);
}

TEST(Cp1251WindowsTest, DecodingAgreesWithWindowsForEveryDefinedCode) {
    int defined = 0;
    for (int code = 0; code < 256; ++code) {
        const char32_t decoded = DecodeCp1251(static_cast<std::uint8_t>(code));
        const std::optional<char32_t> expected = SystemDecode(static_cast<std::uint8_t>(code));
        if (decoded == ReplacementCharacter) {
            // 0x98, which the code page leaves undefined: Windows refuses it
            // or passes it through as the control character U+0098.
            EXPECT_EQ(code, 0x98);
            EXPECT_TRUE(!expected || *expected == U'\u0098');
            continue;
        }
        ++defined;
        EXPECT_EQ(expected, std::optional<char32_t>(decoded)) << "code " << code;
    }
    EXPECT_EQ(defined, 255);
}

TEST(Cp1251WindowsTest, EncodingAgreesWithWindowsForEveryCharacterOfThePlane) {
    for (char32_t character = 1; character <= 0xFFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) continue;  // surrogates are no characters
        if (character == U'\u0098') continue;                      // passed through, see above
        EXPECT_EQ(EncodeCp1251(character), SystemEncode(static_cast<wchar_t>(character)))
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
}

}  // namespace
}  // namespace testfile
