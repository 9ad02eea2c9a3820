// Windows-1251, the code page of every stored test text.
#pragma once

#include <cstdint>
#include <optional>

namespace testfile {

// The character a byte stands for. The one byte the code page leaves
// undefined (0x98) reads as U+FFFD, the replacement character.
char32_t DecodeCp1251(std::uint8_t code);

// The byte of a character, or nothing when the code page has no such character.
std::optional<std::uint8_t> EncodeCp1251(char32_t character);

// As EncodeCp1251, with "?" standing in for a character the code page lacks.
std::uint8_t EncodeCp1251OrQuestionMark(char32_t character);

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

}  // namespace testfile
