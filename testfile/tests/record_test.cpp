// Composing, scrambling and walking single records, well-formed and not.
#include "testfile/record.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "testfile/cp1251.h"
#include "testfile/test_support/walk.h"

namespace testfile {
namespace {

using test_support::Stored;
using test_support::Walk;

TEST(ComposeRecordTest, LaysOutModeTextsSeparatorsAndCorrectDigits) {
    // Each of the six parts after the mode is closed by "*", even an empty one, so the all-empty
    // record is "1" and six separators.
    const AnswerTexts answers = {U"а", U"б", U"в", U"г"};
    EXPECT_EQ(ComposeRecord(false, U"Вопрос", answers, U"2"), U"0Вопрос*а*б*в*г*2*");
    EXPECT_EQ(ComposeRecord(true, U"Вопрос", answers, U"24"), U"1Вопрос*а*б*в*г*24*");
    EXPECT_EQ(ComposeRecord(true, U"Вопрос", answers, U""), U"1Вопрос*а*б*в*г**");
    EXPECT_EQ(ComposeRecord(true, U"", {}, U""), U"1******");
}

TEST(ScrambleCodeTest, LowersEveryStorableCodeAndRefusesTheRest) {
    for (int code = 0; code < 256; ++code) {
        // A marker value, set anew for each code, that shows whether a refused code wrote to the
        // output.
        std::uint8_t stored = 0xAA;
        const ScrambleError error = ScrambleCode(static_cast<std::uint8_t>(code), stored);
        // Codes 0 to 4 would fall below zero when lowered by 5. The loop variable is an int, so
        // the subtractions below do not wrap round.
        if (code < ScrambleOffset) {
            EXPECT_EQ(error, ScrambleError::CodeBelowOffset) << "code " << code;
        } else if (code - ScrambleOffset == '\r' || code - ScrambleOffset == '\n') {
            // Code 15 would be stored as 10 (LF) and 18 as 13 (CR), and either would split the
            // stored line in two when the file is read back.
            EXPECT_EQ(error, ScrambleError::StoredAsLineBreak) << "code " << code;
        } else {
            ASSERT_EQ(error, ScrambleError::None) << "code " << code;
            EXPECT_EQ(stored, code - ScrambleOffset);
            // Accepted codes skip the check after the branches, which holds for refused codes
            // only.
            continue;
        }
        EXPECT_EQ(stored, 0xAA) << "a refused code changed the output, code " << code;
    }
}

TEST(ScrambleCodeTest, EveryPrintableCharacterAndTheLineBreakAreStorable) {
    std::uint8_t stored = 0;
    // The lowest code here, 32, is stored as 27, already above both line break codes, so no
    // printable character can collide with them.
    for (int code = 32; code < 256; ++code) {
        EXPECT_EQ(ScrambleCode(static_cast<std::uint8_t>(code), stored), ScrambleError::None);
    }
    // The line break inside a text is itself storable because it is lowered too: CR becomes 8 and
    // LF becomes 5.
    EXPECT_EQ(ScrambleCode('\r', stored), ScrambleError::None);
    EXPECT_EQ(ScrambleCode('\n', stored), ScrambleError::None);
}

TEST(ScrambleRecordTest, StoresEachCharacterByItsLoweredCode) {
    // Each code drops by 5: "0" goes from 0x30 to 0x2B, "Я" from 0xDF to 0xDA, and the "?" that
    // replaces the last character from 0x3F to 0x3A.
    const ScrambleResult result = ScrambleRecord(U"0Я*\r\n€a\u4E2D");
    ASSERT_TRUE(result.ok());
    // The character outside the code page is stored as "?".
    EXPECT_EQ(result.stored, std::string("\x2B\xDA\x25\x08\x05\x83\x5C\x3A"));
}

// The stored line as each character on its own gives it.
std::string StoredOneByOne(std::u32string_view plain) {
    // The reference for the long-text test: each character is encoded, then lowered, with no use
    // of ScrambleRecord, so a fault in that function cannot hide in both results.
    std::string stored;
    for (const char32_t character : plain) {
        std::uint8_t code = 0;
        EXPECT_EQ(ScrambleCode(EncodeCp1251OrQuestionMark(character), code), ScrambleError::None);
        stored += static_cast<char>(code);
    }
    return stored;
}

TEST(ScrambleRecordTest, StoresLongTextsAsItStoresEachCharacter) {
    // The stored table must agree with each character on its own. Each of
    // these at every place among letters: CR, the ends of ASCII, Ё, the ends of А to я, ё, №, €, a
    // character outside the code page, values outside Unicode (the last one's
    // low bits are "A").
    const char32_t edges[] = {0x0D,   0x1F,   0x20,   0x7E,    0x7F,     0x80,       0xA0,
                              0x3FF,  0x401,  0x40F,  0x410,   0x44F,    0x450,      0x451,
                              0x2116, 0x20AC, 0x4E2D, 0x1F600, 0x110000, 0x80000041, 0xFFFFFFFF};
    for (const char32_t edge : edges) {
        // The sentence has 42 characters, so all 40 places lie inside it. A replacement shorter
        // than 40 would make the indexing below run past its end.
        for (std::size_t place = 0; place < 40; ++place) {
            // Built afresh each time, so that just one character differs from the sentence.
            std::u32string plain = U"Съешь же ещё этих мягких французских булок";
            plain[place] = edge;
            const ScrambleResult result = ScrambleRecord(plain);
            ASSERT_TRUE(result.ok());
            ASSERT_EQ(result.stored, StoredOneByOne(plain))
                << "U+" << std::hex << static_cast<std::uint32_t>(edge) << " at " << place;
        }
    }
}

struct RefusedPlain {
    std::u32string plain;
    ScrambleError error;
    // The 0-based index in the plain text, with the mode character at 0: in "0ab\x04" the refused
    // character is at 3.
    std::size_t failedAt;
};

TEST(ScrambleRecordTest, ReportsEveryCharacterItCannotStore) {
    // The NUL case uses the count constructor because a literal U"\0" would convert to an empty
    // text. The values 0x0F and 0x12 are the two that lower to LF and CR.
    const RefusedPlain cases[] = {
        {std::u32string(1, U'\0'), ScrambleError::CodeBelowOffset, 0},
        {U"0ab\x04", ScrambleError::CodeBelowOffset, 3},
        {U"0Вопрос*\x01*", ScrambleError::CodeBelowOffset, 8},
        {U"\x0F", ScrambleError::StoredAsLineBreak, 0},
        {U"0текст\x12*", ScrambleError::StoredAsLineBreak, 6},
        {U"0a\x0F\x01", ScrambleError::StoredAsLineBreak, 2},  // the first refusal counts
        // A refusal deep inside a long text is found too.
        {std::u32string(40, U'ж') + U'\x01' + std::u32string(40, U'a'),
         ScrambleError::CodeBelowOffset, 40},
        {std::u32string(70, U'Q') + U'\x12', ScrambleError::StoredAsLineBreak, 70},
    };
    for (const auto& refused : cases) {
        const ScrambleResult result = ScrambleRecord(refused.plain);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, refused.error);
        EXPECT_EQ(result.failedAt, refused.failedAt);
        // Refusal is all or nothing: the characters before the failing one must not be handed
        // back, or a caller could write a cut-off record.
        EXPECT_TRUE(result.stored.empty()) << "a refused record left a partial line";
    }
}

TEST(UnscrambleCharTest, RaisesEveryCodeAndRefusesThoseAbove255) {
    for (int stored = 0; stored < 256; ++stored) {
        const auto plain = UnscrambleChar(static_cast<std::uint8_t>(stored));
        // Stored 250 raises to 255 and is the last readable byte; 251 is the first refused one.
        if (stored + ScrambleOffset > 255) {
            EXPECT_EQ(plain, std::nullopt) << "stored " << stored;
        } else {
            // Passing 255 is the sole reason for giving nothing. A byte that raises to the
            // undefined 0x98 still gives what DecodeCp1251 makes of it.
            EXPECT_EQ(plain, DecodeCp1251(static_cast<std::uint8_t>(stored + ScrambleOffset)))
                << "stored " << stored;
        }
    }
}

TEST(UnscrambleCharTest, UndoesScrambleForEveryCodeThatCanBeStored) {
    for (int code = 0; code < 256; ++code) {
        std::uint8_t stored = 0;
        // Codes with no stored form (0 to 4, 15 and 18) have nothing to undo.
        if (ScrambleCode(static_cast<std::uint8_t>(code), stored) != ScrambleError::None) continue;
        EXPECT_EQ(UnscrambleChar(stored), DecodeCp1251(static_cast<std::uint8_t>(code)));
    }
}

TEST(DigitValueTest, ConvertsStrictlyAndLeniently) {
    // "/" and ":" are the neighbours of "0" and "9" and catch a range that is off by one. The last
    // two are numerals in Unicode but not the ASCII digits a record uses.
    const std::pair<char32_t, std::optional<int>> cases[] = {
        {U'0', 0},
        {U'1', 1},
        {U'7', 7},
        {U'9', 9},
        {U'a', std::nullopt},
        {U' ', std::nullopt},
        {U'*', std::nullopt},
        {U'/', std::nullopt},
        {U':', std::nullopt},
        {U'٣', std::nullopt},
        {U'Ⅳ', std::nullopt},
    };
    for (const auto& [character, value] : cases) {
        EXPECT_EQ(StrictDigitValue(character), value)
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
        // A non-digit counts as 0 here, which ReadStoredQuestion relies on: it takes any nonzero
        // value as multiple, so "7" is a multiple-answer mode and "x" a single-answer one.
        EXPECT_EQ(LenientDigitValue(character), value.value_or(0));
    }
}

// A plain line, possibly malformed, and what the walk gives for it.
struct WalkCase {
    const char* name;
    std::u32string plain;
    std::optional<char32_t> mode;
    // Only the first five separators are removed. The last field keeps its closing "*" and any
    // later one, as in "13*24".
    std::array<std::u32string, 6> fields;
    // The separators passed by the end of the walk. It stays at 5 however many more "*" follow.
    int fieldNo;
};

// Prints a failing case by its name rather than as raw bytes.
void PrintTo(const WalkCase& walkCase, std::ostream* out) { *out << walkCase.name; }

class RecordCursorTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(RecordCursorTest, GivesModeAndFields) {
    const WalkCase& walkCase = GetParam();
    const std::string stored = Stored(walkCase.plain);
    const auto walked = Walk(stored);
    EXPECT_EQ(walked.mode, walkCase.mode);
    EXPECT_EQ(walked.fields, walkCase.fields);
    EXPECT_FALSE(walked.damaged);

    // A second cursor, because Walk does not hand back the field number. It never calls Mode(), so
    // the walk must not depend on that call.
    RecordCursor cursor(stored);
    while (cursor.Next().status == RecordCursor::Status::Character) {
    }
    EXPECT_EQ(cursor.fieldNo(), walkCase.fieldNo);
    // Asking again after the end must give End again and not read past the line.
    EXPECT_EQ(cursor.Next().status, RecordCursor::Status::End) << "the walk left its end";
}

// Fields missing from an initializer stay empty, so the short lines also check that nothing
// reaches the fields they lack. In the shifted line the fifth "*" is the one after "A3", which
// leaves "A4*2*" as the CorrectField.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecordCursorTest,
    ::testing::Values(
        WalkCase{"WellFormedSingle",
                 U"0Вопрос*а*б*в*г*2*",
                 U'0',
                 {U"Вопрос", U"а", U"б", U"в", U"г", U"2*"},
                 5},
        WalkCase{"WellFormedMultiple",
                 U"1В*а*б*в*г*24*",
                 U'1',
                 {U"В", U"а", U"б", U"в", U"г", U"24*"},
                 5},
        WalkCase{
            "EmptyCorrectField", U"1В*а*б*в*г**", U'1', {U"В", U"а", U"б", U"в", U"г", U"*"}, 5},
        WalkCase{"EmptyLine", U"", std::nullopt, {}, 0}, WalkCase{"ModeOnly", U"1", U'1', {}, 0},
        WalkCase{"FewerThanFiveSeparators", U"0Вопрос*а*б", U'0', {U"Вопрос", U"а", U"б"}, 2},
        WalkCase{"FourSeparators", U"0q*a*b*c*d", U'0', {U"q", U"a", U"b", U"c", U"d"}, 4},
        WalkCase{
            "NoFinalSeparator", U"1q*a*b*c*d*13", U'1', {U"q", U"a", U"b", U"c", U"d", U"13"}, 5},
        WalkCase{"DigitsAfterTheLastSeparator",
                 U"1q*a*b*c*d*13*24",
                 U'1',
                 {U"q", U"a", U"b", U"c", U"d", U"13*24"},
                 5},
        // A "*" inside the question ends it there; every later piece moves one field on.
        WalkCase{"StarInsideTheQuestionShiftsFields",
                 U"0a*b*A1*A2*A3*A4*2*",
                 U'0',
                 {U"a", U"b", U"A1", U"A2", U"A3", U"A4*2*"},
                 5},
        WalkCase{"StarInsideTheLastAnswer",
                 U"1q*a*b*c*d*e*3*",
                 U'1',
                 {U"q", U"a", U"b", U"c", U"d", U"e*3*"},
                 5},
        WalkCase{"ModeNotADigit", U"xq*a*b*c*d*1*", U'x', {U"q", U"a", U"b", U"c", U"d", U"1*"}, 5},
        WalkCase{"LineBreaksInsideTexts",
                 U"0a\r\nb*\r\n*c*d*e*1*",
                 U'0',
                 {U"a\r\nb", U"\r\n", U"c", U"d", U"e", U"1*"},
                 5}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A stored line with a byte that cannot be unscrambled somewhere in it.
struct DamagedCase {
    const char* name;
    // Built from scrambled pieces with a raw byte between them, since ScrambleRecord itself stores
    // nothing above 250.
    std::string stored;
    std::optional<char32_t> mode;
    std::array<std::u32string, 6> fieldsBefore;  // what the walk gave before the damage
    std::optional<std::size_t> damagedAt;        // nothing when only the mode is damaged
};

TEST(RecordCursorDamageTest, StopsAtTheFirstByteThatCannotBeUnscrambled) {
    const std::string bad(1, '\xFB');  // 251 + 5 passes 255
    // Positions are 0-based and count the mode byte: the twelve bytes of "1q*a*b*c*d*1" put the
    // bad one at 12. The text after it is valid, so a walk that skipped the damage would show
    // extra characters in the fields.
    const DamagedCase cases[] = {
        {"InTheQuestion", Stored(U"0ab") + bad + Stored(U"cd*e"), U'0', {U"ab"}, 3},
        {"InTheCorrectField",
         Stored(U"1q*a*b*c*d*1") + "\xFF" + Stored(U"2*"),
         U'1',
         {U"q", U"a", U"b", U"c", U"d", U"1"},
         12},
        {"TheModeItself", bad + Stored(U"q*a"), std::nullopt, {U"q", U"a"}, std::nullopt},
        {"RightAfterTheMode", Stored(U"0") + "\xFC", U'0', {}, 1},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        // A damaged mode alone does not stop the cursor: Mode() gives nothing, yet Next() still
        // walks the texts. ReadStoredQuestion is what ends the read in that case.
        const auto walked = Walk(damaged.stored);
        EXPECT_EQ(walked.mode, damaged.mode);
        EXPECT_EQ(walked.fields, damaged.fieldsBefore);
        EXPECT_EQ(walked.damaged, damaged.damagedAt.has_value());
        if (!damaged.damagedAt) continue;  // the readers decide what a damaged mode means
        EXPECT_EQ(walked.damagedAt, *damaged.damagedAt);

        RecordCursor cursor(damaged.stored);
        while (cursor.Next().status == RecordCursor::Status::Character) {
        }
        // Damage is lasting: a further call reports it again and does not step over the byte.
        EXPECT_EQ(cursor.Next().status, RecordCursor::Status::Damaged) << "the walk went on";
    }
}

}  // namespace
}  // namespace testfile
