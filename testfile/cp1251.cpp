/*
 * Puts the compile-time Windows-1251 tables behind plain functions, turning the table's NoCode
 * into an empty optional or a question mark.
 */
#include "testfile/cp1251.h"

#include "testfile/cp1251_table.h"

namespace testfile {

static_assert(ReplacementCharacter == detail::UndefinedCharacter);

char32_t DecodeCp1251(std::uint8_t code) { return detail::DecodeCode(code); }

std::optional<std::uint8_t> EncodeCp1251(char32_t character) {
    const std::uint16_t code = detail::EncodeCode(character);
    if (code == detail::NoCode) return std::nullopt;
    // With NoCode (0xFFFF) ruled out, the code is 0 to 255 and fits a byte.
    return static_cast<std::uint8_t>(code);
}

std::uint8_t EncodeCp1251OrQuestionMark(char32_t character) {
    return EncodeCp1251(character).value_or(static_cast<std::uint8_t>('?'));
}

}  // namespace testfile
