// Lookup tables of the Windows-1251 code page, built at compile time. Internal
// to the library: the public functions are in cp1251.h.
#pragma once

#include <array>
#include <cstdint>

namespace testfile::detail {

// Unicode of the bytes 0x80 to 0xFF; 0 marks the undefined 0x98.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  //
};

inline constexpr char32_t UndefinedCharacter = U'\uFFFD';

constexpr char32_t DecodeCode(std::uint8_t code) {
    if (code < 0x80) return code;
    const char16_t character = kHighHalf[code - 0x80];
    return character == 0 ? UndefinedCharacter : character;
}

// Every character of the code page lies in one of four 256-character pages of
// Unicode: U+00xx, U+04xx, U+20xx and U+21xx. Encoding looks the character up
// in its page; every other page is the empty one.
inline constexpr std::uint16_t NoCode = 0xFFFF;
inline constexpr char32_t PagedLimit = 0x2200;  // no character at or above has a code

struct EncodeTable {
    std::array<std::uint8_t, PagedLimit / 256> pageOf{};    // page slot of each Unicode page
    std::array<std::array<std::uint16_t, 256>, 5> pages{};  // code, or NoCode; slot 4 empty
};

constexpr EncodeTable MakeEncodeTable() {
    constexpr std::uint8_t emptySlot = 4;
    EncodeTable table;
    table.pageOf.fill(emptySlot);
    table.pageOf[0x00] = 0;
    table.pageOf[0x04] = 1;
    table.pageOf[0x20] = 2;
    table.pageOf[0x21] = 3;
    for (auto& page : table.pages) page.fill(NoCode);
    for (int code = 0; code < 256; ++code) {
        const char32_t character = DecodeCode(static_cast<std::uint8_t>(code));
        if (character == UndefinedCharacter) continue;
        const std::uint8_t slot =
            table.pageOf.at(character >> 8);  // fails to compile if paged wrongly
        if (slot == emptySlot) throw "a character of the code page lies outside the four pages";
        table.pages[slot][character & 0xFF] = static_cast<std::uint16_t>(code);
    }
    return table;
}

inline constexpr EncodeTable kEncodeTable = MakeEncodeTable();

// The code of a character, or NoCode.
constexpr std::uint16_t EncodeCode(char32_t character) {
    if (character >= PagedLimit) return NoCode;
    return kEncodeTable.pages[kEncodeTable.pageOf[character >> 8]][character & 0xFF];
}

}  // namespace testfile::detail
