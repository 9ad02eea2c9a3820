// Reading and writing test files as bytes.
#include "testfile/line_io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testfile {
namespace {

using namespace std::string_literals;

// The contents are a std::string, not a C string, because some cases hold NUL bytes.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes, so it has to stay in the namespace of ReadCase.
void PrintTo(const ReadCase& readCase, std::ostream* out) { *out << readCase.name; }

class LineReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTest, GivesEachLineWithoutItsBreakAndTellsTheEnd) {
    std::istringstream in(GetParam().bytes);
    LineReader reader(in);
    std::vector<std::string> lines;
    // Starts non-empty so that a ReadLine which appends to the string, or leaves it alone on an
    // empty line, shows up in the comparison.
    std::string line = "left over";
    // AtEnd must already be true once the last line is read, even when the file closes with a
    // break; otherwise the ASSERT fails on a line that is not there.
    while (!reader.AtEnd()) {
        ASSERT_TRUE(reader.ReadLine(line));
        lines.push_back(line);
    }
    EXPECT_EQ(lines, GetParam().lines);
    // A read past the end fails and also clears the string, so a caller is not left with the
    // previous line.
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(reader.AtEnd());
}

// Only one CR right before the LF belongs to the break: "a\r\r\n" gives "a\r". A lone break is one
// empty line, while an empty file has no lines. The closing lambda makes test names from the case
// names, which must therefore be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Files, LineReaderTest,
    ::testing::Values(ReadCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}},
                      ReadCase{"BareLf", "ab\ncd\n", {"ab", "cd"}},
                      ReadCase{"MixedBreaks", "ab\r\ncd\nef\r\n", {"ab", "cd", "ef"}},
                      ReadCase{"NoFinalBreak", "ab\r\ncd", {"ab", "cd"}},
                      ReadCase{"EmptyFile", "", {}}, ReadCase{"OnlyABreak", "\r\n", {""}},
                      ReadCase{"EmptyLines", "\r\n\r\nab\r\n\n\r\n", {"", "", "ab", "", ""}},
                      ReadCase{"NulBytes", "a\0b\r\n\0\r\n\0"s, {"a\0b"s, "\0"s, "\0"s}},
                      ReadCase{"CrInsideALine", "a\rb\r\n\rc\r\n", {"a\rb", "\rc"}},
                      ReadCase{"OnlyTheLastCrBelongsToTheBreak", "a\r\r\n", {"a\r"}},
                      ReadCase{"HighBytes", "\xFF\xFE\x80\r\n\x01", {"\xFF\xFE\x80", "\x01"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(LineReaderTest, RecordLinesPassOverEmptyLines) {
    std::istringstream in("\r\n\nab\r\n\r\n\ncd\n\r\n\r\n");
    LineReader reader(in);
    std::vector<std::string> lines;
    // The call that returns false has first passed over the empty lines after "cd", which is why
    // AtEnd is true afterwards.
    std::string line;
    while (reader.ReadRecordLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(LineReaderTest, AFileThatCannotBeOpenedReadsAsEnded) {
    // The folder does not exist, so the open fails. AtEnd has to be true here, or a loop that runs
    // until the end would never stop.
    std::ifstream in(::testing::TempDir() + "no such folder/test.kvt", std::ios::binary);
    LineReader reader(in);
    std::string line;
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(WriteStoredLineTest, EndsEveryLineWithCrLf) {
    std::ostringstream out;
    EXPECT_TRUE(WriteStoredLine(out, "ab"));
    EXPECT_TRUE(WriteStoredLine(out, ""));
    EXPECT_TRUE(WriteStoredLine(out, "\0\xFF"s));
    EXPECT_EQ(out.str(), "ab\r\n\r\n\0\xFF\r\n"s);
}

TEST(WriteStoredLineTest, ReportsAFailedStream) {
    // A stream without a buffer is in the bad state from the start, so each write to it fails.
    std::ostream broken(nullptr);
    EXPECT_FALSE(WriteStoredLine(broken, "ab"));

    std::ofstream unopened(::testing::TempDir() + "no such folder/test.kvt", std::ios::binary);
    EXPECT_FALSE(WriteStoredLine(unopened, "ab"));
}

}  // namespace
}  // namespace testfile
