// Questions through every step of the format and back: compose, scramble,
// write, read, walk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testfile/cp1251.h"
#include "testfile/line_io.h"
#include "testfile/record.h"
#include "testfile/test_support/walk.h"

namespace testfile {
namespace {

using test_support::Walk;

// Sends a table of questions through the whole storage path and expects the same texts back.
// StoredLine composes and scrambles one question, WriteStoredLine puts it in a stream, LineReader
// takes it out again, and ExpectReadsBackAs walks the characters and compares them with the table.
// One test does this for a single question in memory; the other writes the whole table to one file
// and reads it in table order. Both draw on Questions(), so a new entry there is tested both ways.
struct Question {
    // Becomes part of the test's name, so it must be unique in the table and hold only ASCII
    // letters and digits.
    const char* name;
    bool multiple;
    std::u32string question;
    AnswerTexts answers;
    std::u32string correctDigits;
};

void PrintTo(const Question& question, std::ostream* out) { *out << question.name; }

// Every character that a text can hold and the file can store, in code order:
// not "*", not the undefined 0x98, not the codes that cannot be scrambled.
std::u32string EveryStorableCharacter() {
    std::u32string text;
    for (int code = 0; code < 256; ++code) {
        const char32_t character = DecodeCp1251(static_cast<std::uint8_t>(code));
        // ScrambleCode needs somewhere to put its result; only the error it returns matters here.
        std::uint8_t stored = 0;
        if (character == Separator || character == ReplacementCharacter) continue;
        if (ScrambleCode(static_cast<std::uint8_t>(code), stored) != ScrambleError::None) continue;
        text += character;
    }
    return text;
}

// Appends whole pieces until the length is reached, then cuts. The piece has 36 characters, so for
// 100'000 it is appended 2778 times (100'008 characters) and the last 8 are dropped.
std::u32string LongText(std::size_t length) {
    const std::u32string piece = U"Длинный вопрос, строка за строкой.\r\n";
    std::u32string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

const std::vector<Question>& Questions() {
    static const std::vector<Question> questions = {
        {"SingleAnswer",
         false,
         U"Столица России?",
         {U"Москва", U"Казань", U"Омск", U"Тверь"},
         U"1"},
        {"MultipleAnswers", true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"},
        {"AllAnswersCorrect", true, U"Гласные?", {U"а", U"е", U"и", U"о"}, U"1234"},
        {"EmptyCorrectField", true, U"Нет верных?", {U"x", U"y", U"z", U"w"}, U""},
        {"OneCharacterTexts", true, U"В", {U"а", U"б", U"в", U"г"}, U""},
        {"OneCharacterTextsSingle", false, U"?", {U"1", U"2", U"3", U"4"}, U"4"},
        {"EmptyTexts", false, U"", {}, U"3"},
        {"MultiLineTexts",
         false,
         U"Первая строка\r\nвторая строка\r\n",
         {U"\r\n", U"a\r\nb", U"\r\n\r\n", U"конец"},
         U"2"},
        {"EveryCharacterOfTheCodePage",
         true,
         EveryStorableCharacter(),
         {EveryStorableCharacter(), U"б", U"", U"г"},
         U"13"},
        {"HundredThousandCharacters",
         false,
         LongText(100'000),
         {U"а", LongText(100'000), U"в", U"г"},
         U"2"},
    };
    return questions;
}

void ExpectReadsBackAs(std::string_view storedLine, const Question& question) {
    const auto walked = Walk(storedLine);
    EXPECT_EQ(walked.mode, question.multiple ? U'1' : U'0');
    EXPECT_FALSE(walked.damaged);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 100'000
    // characters.
    EXPECT_TRUE(walked.fields[0] == question.question);
    for (std::size_t n = 0; n < question.answers.size(); ++n) {
        EXPECT_TRUE(walked.fields[n + 1] == question.answers[n]) << "answer " << n + 1;
    }
    // The record's final separator comes after the fifth and so belongs to the CorrectField.
    EXPECT_TRUE(walked.fields[CorrectField] == question.correctDigits + Separator);
}

std::string StoredLine(const Question& question) {
    const ScrambleResult result = ScrambleRecord(ComposeRecord(
        question.multiple, question.question, question.answers, question.correctDigits));
    // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a string
    // cannot do.
    EXPECT_TRUE(result.ok()) << "refused at " << result.failedAt;
    return result.stored;
}

class RoundTripTest : public ::testing::TestWithParam<Question> {};

TEST_P(RoundTripTest, ReadsBackExactly) {
    const std::string stored = StoredLine(GetParam());
    // The texts may hold CR LF, but in the file that pair ends a record, so scrambling has to
    // leave neither character in the stored line.
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << "a raw line break was stored";

    std::stringstream file;
    ASSERT_TRUE(WriteStoredLine(file, stored));
    LineReader reader(file);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_TRUE(line == stored);
    EXPECT_TRUE(reader.AtEnd());
    ExpectReadsBackAs(line, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Questions, RoundTripTest, ::testing::ValuesIn(Questions()),
                         [](const ::testing::TestParamInfo<Question>& info) {
                             return std::string(info.param.name);
                         });

TEST(TestFileTest, AFileOfManyRecordsReadsBackInOrderAndEndsWithCrLf) {
    const std::string path = ::testing::TempDir() + "round_trip.kvt";
    std::string expectedBytes;
    {
        // Binary mode keeps the platform from translating line ends, which would spoil the byte
        // comparison. The enclosing block closes the file, and so flushes it, before it is read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const auto& question : Questions()) {
            const std::string stored = StoredLine(question);
            ASSERT_TRUE(WriteStoredLine(out, stored));
            expectedBytes += stored + "\r\n";
        }
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes == expectedBytes) << "the file holds something besides its stored lines";
    // On a shorter file, size() - 2 would wrap round and substr would throw.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    in.clear();
    in.seekg(0);
    LineReader reader(in);
    std::string line;
    for (const auto& question : Questions()) {
        // ExpectReadsBackAs does not say which question it was given; the trace adds the name to
        // its failures.
        SCOPED_TRACE(question.name);
        ASSERT_TRUE(reader.ReadLine(line));
        ExpectReadsBackAs(line, question);
    }
    EXPECT_TRUE(reader.AtEnd());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace testfile
