// Reading stored lines into questions: well-formed records, every fault, and
// what each program's rules make of a line that is no well-formed record.
#include "testfile/stored_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testfile/test_support/walk.h"

namespace testfile {
namespace {

using test_support::Stored;

// Checks how a stored line becomes a StoredQuestion, and how the outcome depends on the
// ReadingRules passed in. Stored() turns readable text into stored bytes: a mode digit, then the
// question, four answers and the key, each closed by "*". Bytes that cannot be unscrambled are
// added raw. The first tests and the fault table read under LineCheck and look at the problems
// listed; the last table reads one line under four sets of rules and compares what each makes of
// it.
TEST(ReadStoredQuestionTest, ReadsWellFormedRecords) {
    // The two stars after "Омск" enclose an empty fourth answer, which is allowed, and the CR LF
    // inside the second answer is part of its text.
    const StoredQuestion single =
        ReadStoredQuestion(Stored(U"0Столица*Москва*Казань\r\nи*Омск**2*"), LineCheck);
    EXPECT_TRUE(single.complete());
    EXPECT_TRUE(single.problems.empty());
    EXPECT_FALSE(single.multiple);
    EXPECT_EQ(single.question, U"Столица");
    EXPECT_EQ(single.answers[0], U"Москва");
    EXPECT_EQ(single.answers[1], U"Казань\r\nи");
    EXPECT_EQ(single.answers[3], U"");
    EXPECT_EQ(single.key, U"2");
    EXPECT_EQ(single.correct, (std::array<bool, 4>{false, true, false, false}));

    // An empty key is well formed in a multiple-answer record; in a single-answer one the fault
    // table below expects SingleKeyNamesNoAnswer.
    const StoredQuestion none = ReadStoredQuestion(Stored(U"1a*b*c*d*e**"), LineCheck);
    EXPECT_TRUE(none.problems.empty());
    EXPECT_TRUE(none.multiple);
    EXPECT_EQ(none.correct, (std::array<bool, 4>{}));

    // Key digit n sets correct[n - 1]: "134" sets indexes 0, 2 and 3 and leaves 1 clear.
    const StoredQuestion several = ReadStoredQuestion(Stored(U"1a*b*c*d*e*134*"), LineCheck);
    EXPECT_TRUE(several.problems.empty());
    EXPECT_EQ(several.correct, (std::array<bool, 4>{true, false, true, true}));
}

struct FaultCase {
    std::string line;
    // In the order the reader reports them, since the test compares whole vectors. A byte that
    // cannot be unscrambled is expected alone, even where it stands in place of the mode.
    std::vector<LineFault> faults;
    // Counted from 1 with the mode as column 1, so in "0Пр?вет" the question mark is at 4. It is 0
    // where the fault concerns the line or its key as a whole.
    std::size_t firstColumn;
};

class StoredQuestionFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoredQuestionFaultTest, ReportsWhatKeepsTheLineFromBeingAQuestion) {
    const StoredQuestion question = ReadStoredQuestion(GetParam().line, LineCheck);
    std::vector<LineFault> faults;
    for (const LineProblem& problem : question.problems) faults.push_back(problem.fault);
    EXPECT_EQ(faults, GetParam().faults);
    // Stops here on an empty list, because front() below would be undefined.
    ASSERT_FALSE(question.problems.empty());
    EXPECT_EQ(question.problems.front().column, GetParam().firstColumn);
}

// The overlong line is one byte past the limit and made of the raw byte 'a' alone. That byte gives
// neither a valid mode nor a separator, hence three faults. In "0Кто?*b*?c" only the second
// question mark is reported, at column 9: the first ends its text, the second is followed by a
// letter.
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

// A mark before a space or at the end of a text lists no problem. One inside a word, as in "Кт?о",
// still leaves the question complete, while a key naming no answer does not.
TEST(ReadStoredQuestionTest, AQuestionMarkIsANoteOnly) {
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кто?*b*c*d*e*1*"), LineCheck).problems.empty());
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кто? Где?*b*c*d*e*1*"), LineCheck).problems.empty());
    EXPECT_TRUE(ReadStoredQuestion(Stored(U"0Кт?о*b*c*d*e*1*"), LineCheck).complete());
    EXPECT_FALSE(ReadStoredQuestion(Stored(U"0a*b*c*d*e*5*"), LineCheck).complete());
}

// A digit other than 0 or 1 is a fault, yet the rest is still read: 7 counts as multiple, so both
// digits of "24" are taken. A mode that is no digit reads as single instead.
TEST(ReadStoredQuestionTest, AnOtherModeDigitReadsAsMultipleAnswersAsTheProgramsReadIt) {
    const StoredQuestion question = ReadStoredQuestion(Stored(U"7a*b*c*d*e*24*"), LineCheck);
    EXPECT_TRUE(question.multiple);
    EXPECT_EQ(question.correct, (std::array<bool, 4>{false, true, false, true}));
}

// What one set of rules makes of a line.
struct RulesOutcome {
    // A refused line may still carry what was read before the refusal, so the other two fields are
    // compared in that case too.
    bool refused;
    // Empty does not imply refused: EditorLoad accepts a line whose mode is no digit but loads
    // none of its text.
    std::u32string question;
    std::array<bool, 4> correct;
};

constexpr std::array<bool, 4> NoAnswer{};
constexpr std::array<bool, 4> Answer2{false, true, false, false};

struct RulesCase {
    const char* name;
    std::string line;
    // By RunnerFirstLine, RunnerLaterLine, EditorLoad and LineCheck.
    std::array<RulesOutcome, 4> outcomes;
};

void PrintTo(const RulesCase& c, std::ostream* out) { *out << c.name; }

class ReadingRulesTest : public ::testing::TestWithParam<RulesCase> {};

TEST_P(ReadingRulesTest, EachProgramTakesTheLineByItsOwnRules) {
    // Must keep the order of RulesCase::outcomes, because the index r picks both the rules and the
    // expected outcome, and is the number shown on failure.
    const std::array<const ReadingRules*, 4> rules = {&RunnerFirstLine, &RunnerLaterLine,
                                                      &EditorLoad, &LineCheck};
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const RulesOutcome& expected = GetParam().outcomes[r];
        const StoredQuestion read = ReadStoredQuestion(GetParam().line, *rules[r]);
        EXPECT_EQ(read.refused, expected.refused) << "rules " << r;
        EXPECT_EQ(read.question, expected.question) << "rules " << r;
        EXPECT_EQ(read.correct, expected.correct) << "rules " << r;
        // Only kvt's check lists problems, and it finds one in each of these lines.
        EXPECT_EQ(read.problems.empty(), rules[r] != &LineCheck) << "rules " << r;
    }
}

// The single-answer lines show where the rules part. For key "23" the runner and the check take
// the first digit, answer 2, while the editor lets the later digit win, answer 3. For "**4*" the
// runner finds a star where the key should start and marks nothing, but the editor reads on to 4.
// A bad byte after a single-answer key does not make the runner refuse; after a multiple-answer
// key it does, though answers 2 and 4 were already read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingRulesTest,
    ::testing::Values(RulesCase{"ModeNotADigit",
                                Stored(U"xQ*a*b*c*d*2*"),
                                {{{true, U"", NoAnswer},
                                  {false, U"Q", Answer2},
                                  {false, U"", NoAnswer},
                                  {false, U"Q", Answer2}}}},
                      RulesCase{"DamagedText",
                                Stored(U"0Q") + "\xFF" + Stored(U"*a*b*c*d*2*"),
                                {{{true, U"Q", NoAnswer},
                                  {true, U"Q", NoAnswer},
                                  {false, U"Q", NoAnswer},
                                  {false, U"Q", NoAnswer}}}},
                      RulesCase{"SingleKeyOfTwoDigits",
                                Stored(U"0Q*a*b*c*d*23*"),
                                {{{false, U"Q", Answer2},
                                  {false, U"Q", Answer2},
                                  {false, U"Q", {false, false, true, false}},
                                  {false, U"Q", Answer2}}}},
                      RulesCase{"SingleKeyAfterAStar",
                                Stored(U"0Q*a*b*c*d**4*"),
                                {{{false, U"Q", NoAnswer},
                                  {false, U"Q", NoAnswer},
                                  {false, U"Q", {false, false, false, true}},
                                  {false, U"Q", NoAnswer}}}},
                      RulesCase{"DamageAfterASingleKey",
                                Stored(U"0Q*a*b*c*d*2*") + "\xFF",
                                {{{false, U"Q", Answer2},
                                  {false, U"Q", Answer2},
                                  {false, U"Q", Answer2},
                                  {false, U"Q", Answer2}}}},
                      RulesCase{"DamageAfterAMultipleKey",
                                Stored(U"1Q*a*b*c*d*24*") + "\xFF",
                                {{{true, U"Q", {false, true, false, true}},
                                  {true, U"Q", {false, true, false, true}},
                                  {false, U"Q", {false, true, false, true}},
                                  {false, U"Q", {false, true, false, true}}}}}),
    [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testfile
