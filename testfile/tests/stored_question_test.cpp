// Reading stored lines into questions: well-formed records and every fault.
#include "testfile/stored_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testfile/test_support/walk.h"

namespace testfile {
namespace {

using test_support::Stored;

TEST(ReadStoredQuestionTest, ReadsWellFormedRecords) {
    const StoredQuestion single =
        ReadStoredQuestion(Stored(U"0Столица*Москва*Казань\r\nи*Омск**2*"));
    EXPECT_TRUE(single.complete());
    EXPECT_TRUE(single.problems.empty());
    EXPECT_FALSE(single.multiple);
    EXPECT_EQ(single.question, U"Столица");
    EXPECT_EQ(single.answers[0], U"Москва");
    EXPECT_EQ(single.answers[1], U"Казань\r\nи");
    EXPECT_EQ(single.answers[3], U"");
    EXPECT_EQ(single.key, U"2");
    EXPECT_EQ(single.correct, (std::array<bool, 4>{false, true, false, false}));

    const StoredQuestion none = ReadStoredQuestion(Stored(U"1a*b*c*d*e**"));
    EXPECT_TRUE(none.problems.empty());
    EXPECT_TRUE(none.multiple);
    EXPECT_EQ(none.correct, (std::array<bool, 4>{}));

    const StoredQuestion several = ReadStoredQuestion(Stored(U"1a*b*c*d*e*134*"));
    EXPECT_TRUE(several.problems.empty());
    EXPECT_EQ(several.correct, (std::array<bool, 4>{true, false, true, true}));
}

struct FaultCase {
    std::string line;
    std::vector<LineFault> faults;
    std::size_t firstColumn;
};

class StoredQuestionFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoredQuestionFaultTest, ReportsWhatKeepsTheLineFromBeingAQuestion) {
    const StoredQuestion question = ReadStoredQuestion(GetParam().line);
    std::vector<LineFault> faults;
    for (const LineProblem& problem : question.problems) faults.push_back(problem.fault);
    EXPECT_EQ(faults, GetParam().faults);
    ASSERT_FALSE(question.problems.empty());
    EXPECT_EQ(question.problems.front().column, GetParam().firstColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StoredQuestionFaultTest,
    ::testing::Values(
        FaultCase{"", {LineFault::Empty}, 0},
        FaultCase{std::string(LongestLoadableLine + 1, 'a'),
                  {LineFault::TooLong, LineFault::ModeNotZeroOrOne, LineFault::TooFewSeparators},
                  0},
        FaultCase{"\xFB" + Stored(U"a*b*c*d*e*1*"), {LineFault::CannotUnscramble}, 1},
        FaultCase{
            Stored(U"0ab") + "\xFC" + Stored(U"*b*c*d*e*1*"), {LineFault::CannotUnscramble}, 4},
        FaultCase{Stored(U"0a*b*c"), {LineFault::TooFewSeparators}, 0},
        FaultCase{Stored(U"7a*b*c*d*e*1*"), {LineFault::ModeNotZeroOrOne}, 1},
        // A mode that is no digit reads as single: two answers are one too many.
        FaultCase{Stored(U"xa*b*c*d*e*12*"),
                  {LineFault::ModeNotZeroOrOne, LineFault::SingleKeyNamesNoAnswer},
                  1},
        FaultCase{Stored(U"0a*b*c*d*e**"), {LineFault::SingleKeyNamesNoAnswer}, 0},
        FaultCase{Stored(U"0a*b*c*d*e*5*"), {LineFault::SingleKeyNamesNoAnswer}, 0},
        FaultCase{Stored(U"0a*b*c*d*e*12*"), {LineFault::SingleKeyNamesNoAnswer}, 0},
        FaultCase{Stored(U"0a*b*c*d*e*2*x"), {LineFault::SingleKeyNamesNoAnswer}, 0},
        FaultCase{Stored(U"1a*b*c*d*e*31*"), {LineFault::MultipleKeyNotAscending}, 0},
        FaultCase{Stored(U"1a*b*c*d*e*133*"), {LineFault::MultipleKeyNotAscending}, 0},
        FaultCase{Stored(U"1a*b*c*d*e*15*"), {LineFault::MultipleKeyNotAscending}, 0},
        FaultCase{Stored(U"1a*b*c*d*e*1*3"), {LineFault::MultipleKeyNotAscending}, 0},
        FaultCase{Stored(U"0Кто?*b*?c*d*e*1*"), {LineFault::QuestionMark}, 9},
        FaultCase{Stored(U"0Пр?вет*b*c*d*e*1*"), {LineFault::QuestionMark}, 4}));

TEST(ReadStoredQuestionTest, AQuestionMarkIsANoteOnly) {
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кто?*b*c*d*e*1*")).problems.empty());
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кто? Где?*b*c*d*e*1*")).problems.empty());
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кт?о*b*c*d*e*1*")).complete());
    EXPECT_FALSE(ReadStoredQuestion(Stored(U"0a*b*c*d*e*5*")).complete());
}

TEST(ReadStoredQuestionTest, AnOtherModeDigitReadsAsMultipleAnswersAsTheProgramsReadIt) {
    const StoredQuestion question = ReadStoredQuestion(Stored(U"7a*b*c*d*e*24*"));
    EXPECT_TRUE(question.multiple);
    EXPECT_EQ(question.correct, (std::array<bool, 4>{false, true, false, true}));
}

}  // namespace
}  // namespace testfile
