/*
 * Checks how ReadQuestionLine splits one stored line of a test into its mode, five texts and key.
 * StoredLine makes the stored form from plain text, and the rules argument decides how strict the
 * reading is. A line that can't be read gives an empty result; one with too few or too many fields
 * is still read, with correctIndex 0 when its key names no option.
 */
#include "runner/question_line.h"

#include <gtest/gtest.h>

#include "runner/test_support/test_files.h"

namespace examdesk {
namespace {

using testing::StoredLine;
using testing::WithByteAt;

TEST(QuestionLineTest, WalksTheFiveTextsAndTheKey) {
    const auto question = ReadQuestionLine(
        StoredLine(U"0Вопрос\r\nвторая строка*один*два*три*четыре*3*"), testfile::RunnerFirstLine);
    ASSERT_TRUE(question);
    EXPECT_FALSE(question->multiAnswer);
    EXPECT_EQ(question->texts[0], U"Вопрос\r\nвторая строка");
    EXPECT_EQ(question->texts[4], U"четыре");
    EXPECT_EQ(question->correctIndex, 3);
    // Fields count from 0, so the five texts are 0 to 4 and the key is field 5.
    EXPECT_EQ(question->fieldNo, 5);
}

TEST(QuestionLineTest, LineEndingEarlyLeavesLaterTextsEmptyAndNoKey) {
    const auto question = ReadQuestionLine(StoredLine(U"0Q*a"), testfile::RunnerFirstLine);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->texts[1], U"a");
    EXPECT_EQ(question->texts[2], U"");
    EXPECT_EQ(question->correctIndex, 0);
    EXPECT_EQ(question->fieldNo, 1);
}

// The fourth option is now d, so e is read as the key and the real key 2 is not reached.
TEST(QuestionLineTest, StarInsideATextShiftsTheFields) {
    const auto question =
        ReadQuestionLine(StoredLine(U"0Q*a*b*c*d*e*2*"), testfile::RunnerFirstLine);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->texts[4], U"d");
    EXPECT_EQ(question->correctIndex, 0);  // "e" names no option
}

// The mode is the first character: x fails under the first-line rules but reads as single-answer
// under the later-line ones, and 7 reads as multi-answer.
TEST(QuestionLineTest, ModeConversions) {
    const std::string nonDigit = StoredLine(U"xQ*a*b*c*d*2*");
    EXPECT_FALSE(ReadQuestionLine(nonDigit, testfile::RunnerFirstLine));
    const auto lenient = ReadQuestionLine(nonDigit, testfile::RunnerLaterLine);
    ASSERT_TRUE(lenient);
    EXPECT_FALSE(lenient->multiAnswer);

    const auto seven = ReadQuestionLine(StoredLine(U"7Q*a*b*c*d*2*"), testfile::RunnerFirstLine);
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->multiAnswer);
}

TEST(QuestionLineTest, UnscramblableCharactersFailTheLine) {
    const std::string good = StoredLine(U"0Q*a*b*c*d*2*");
    for (const auto& rules : {testfile::RunnerFirstLine, testfile::RunnerLaterLine}) {
        EXPECT_FALSE(ReadQuestionLine("", rules));
        EXPECT_FALSE(ReadQuestionLine(WithByteAt(good, 0, '\xFF'), rules));
        EXPECT_FALSE(ReadQuestionLine(WithByteAt(good, 3, '\xFB'), rules));
    }
    // A single-answer walk ends at its key: what follows is not looked at.
    EXPECT_TRUE(ReadQuestionLine(good + "\xFF", testfile::RunnerFirstLine));
}

}  // namespace
}  // namespace examdesk
