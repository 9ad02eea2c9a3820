// The answer shuffle: the draw, the moves of texts and marks, and the
// distribution that the weighted draw gives.

#include "editor/answer_shuffle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"

namespace examforge {
namespace {

using testing::FakeEditorView;
using Texts = std::array<QString, 4>;
using Marks = std::array<int, 4>;  // 1 = ticked or selected

// What the trace test expects in all four answer boxes before the first draw. It is one character
// with the code 22, not the digits "22".
const QString Placeholder = QString(QChar(22));

// Everything the shuffle does to the view and the random source, in order.
using Trace = std::vector<std::string>;

// Records each traced write, then passes it to the fake, so a test can check both the order of the
// steps and the final state. Only calls to these four methods are traced: a test that sets
// `texts`, `checks` or `optionSelected` directly leaves no entry, so preparing a view keeps the
// trace empty.
class TracingView : public FakeEditorView {
  public:
    // Keeps a reference, so the trace must be declared before the view and outlive it. The
    // reload() in the base constructor fills the fields directly and adds no entries.
    explicit TracingView(Trace& trace) : trace_(trace) {}

    void setText(int box, const QString& value) override {
        trace_.push_back("text " + std::to_string(box) + " " + value.toStdString());
        FakeEditorView::setText(box, value);
    }
    // One entry stands for the whole change, although the fake also clears the other three options
    // here.
    void selectOption(int index) override {
        trace_.push_back("select " + std::to_string(index));
        FakeEditorView::selectOption(index);
    }
    void deselectOption(int index) override {
        trace_.push_back("deselect " + std::to_string(index));
        FakeEditorView::deselectOption(index);
    }
    void setChecked(int index, bool ticked) override {
        trace_.push_back((ticked ? "tick " : "untick ") + std::to_string(index));
        FakeEditorView::setChecked(index, ticked);
    }

  private:
    Trace& trace_;
};

// Gives the values it is fed, first to last.
class ScriptedRandom : public RandomSource {
  public:
    // The same trace is given to the view where the order matters, so draws and writes interleave
    // in one list. The values are copied in, which lets several tests feed the constant OrderCADB.
    ScriptedRandom(Trace& trace, std::deque<double> values)
        : trace_(trace), values_(std::move(values)) {}

    void SeedFromClock() override { trace_.push_back("start"); }
    double Next() override {
        trace_.push_back("next");
        // Running dry marks the test as failed but does not stop it. The shuffle repeats a draw
        // until it hits an unused slot, so one fixed fallback value could keep it looping for
        // good.
        if (values_.empty()) {
            ADD_FAILURE() << "the shuffle drew more values than were fed";
            // Values that draw every slot in turn, so the shuffle still ends.
            return CycleThroughSlots[(fallbackDraws_++) % CycleThroughSlots.size()];
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    // False when the shuffle drew less than it was fed. Together with the failure in Next() this
    // pins the exact number of draws.
    bool AllUsed() const { return values_.empty(); }

  private:
    // Three times each value, rounded, gives 0, 1.2 -> 1, 1.8 -> 2 and 2.7 -> 3, so any four draws
    // in a row cover the whole pool.
    static constexpr std::array<double, 4> CycleThroughSlots{0.0, 0.4, 0.6, 0.9};
    Trace& trace_;
    std::deque<double> values_;
    std::size_t fallbackDraws_ = 0;
};

// Draws slots 2, 0, 3, 1 with no draw rejected: box 1 takes the text of box 3,
// box 2 that of box 1, box 3 that of box 4, box 4 that of box 2.
const std::deque<double> OrderCADB{0.5, 0.0, 0.9, 0.3};
// The texts OrderCADB must produce: tripled, its values are 1.5, 0, 2.7 and 0.9, which round to
// slots 2, 0, 3 and 1. {A, B, C, D} becomes {C, A, D, B}.
Texts InOrderCADB(const Texts& t) { return {t[2], t[0], t[3], t[1]}; }

// Reads the ticks or the options as 0 and 1, so one expected array serves both answer modes.
Marks CurrentMarks(const FakeEditorView& view, bool multiAnswer) {
    Marks marks{};
    for (int k = 0; k < 4; ++k) {
        marks[k] = multiAnswer ? view.checks[k] : static_cast<int>(view.optionSelected[k]);
    }
    return marks;
}

// Writes the fields directly instead of calling the view. That adds nothing to a trace and allows
// several selected options at once, which selectOption() would reduce to one.
void SetMarks(FakeEditorView& view, bool multiAnswer, const Marks& marks) {
    for (int k = 0; k < 4; ++k) {
        if (multiAnswer) {
            view.checks[k] = marks[k];
        } else {
            view.optionSelected[k] = marks[k] != 0;
        }
    }
}

// Box 0 holds the question, so answer k, counted from 0, is in box k + 1.
Texts AnswerTexts(const FakeEditorView& view) {
    return {view.texts[1], view.texts[2], view.texts[3], view.texts[4]};
}

void SetAnswerTexts(FakeEditorView& view, const Texts& texts) {
    for (int k = 0; k < 4; ++k) view.texts[k + 1] = texts[k];
}

TEST(DrawSlot, RoundsThreeTimesTheValueWithHalvesToEven) {
    struct Case {
        double r;
        int slot;
    };
    // The inputs sit on both sides of each step: 0.16 gives 0.48 -> 0 and 0.17 gives 0.51 -> 1,
    // while 0.83 gives 2.49 -> 2 and 0.84 gives 2.52 -> 3. The last one is the largest double
    // below 1. The outer slots thus get half the width of the inner ones, 1/6 against 1/3.
    const Case cases[] = {
        {0.0, 0},    {0.16, 0}, {0.17, 1},
        {0.4999, 1}, {0.5, 2},  // 1.5 goes to the even neighbour
        {0.83, 2},   {0.84, 3}, {std::nextafter(1.0, 0.0), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawSlot(c.r), c.slot) << "r = " << c.r;
}

// Rounding that followed the current mode would fail here under FE_DOWNWARD and FE_TOWARDZERO,
// where 1.5, 0.51 and 2.52 drop to 1, 0 and 2.
TEST(DrawSlot, DoesNotDependOnTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        EXPECT_EQ(DrawSlot(0.5), 2) << "mode " << mode;
        EXPECT_EQ(DrawSlot(0.17), 1) << "mode " << mode;
        EXPECT_EQ(DrawSlot(0.84), 3) << "mode " << mode;
    }
    // The mode belongs to the thread, so it would otherwise carry over into later tests.
    std::fesetround(saved);
}

// The slot serves as an index into four answers: 7.0 tripled would point at 21. NaN compares false
// with every number, so a plain pair of range checks would let it through; it has to end at slot
// 0.
TEST(DrawSlot, KeepsValuesOutsideTheRangeWithinThePool) {
    EXPECT_EQ(DrawSlot(-0.5), 0);
    EXPECT_EQ(DrawSlot(1.0), 3);
    EXPECT_EQ(DrawSlot(7.0), 3);
    EXPECT_EQ(DrawSlot(std::nan("")), 0);
}

TEST(ShuffleAnswers, RunsItsStepsInOrderAndRepeatsRejectedDraws) {
    Trace trace;
    TracingView view(trace);
    view.texts = {"Q", "A", "B", "C", "D"};
    view.checks = {1, 0, 0, 0};
    // Slot 2; 2 again (rejected), 0; 3; 3 and 2 (rejected), 1.
    ScriptedRandom random(trace, {0.5, 0.5, 0.0, 0.9, 0.9, 0.5, 0.3});

    ShuffleAnswers(view, /*multiAnswer=*/true, random);

    const std::string p = Placeholder.toStdString();
    // Fixes the order: start the random source, blank all four answers, then write each text as
    // soon as its slot is accepted, and set the marks last. Seven draws serve four boxes because
    // three are rejected, and every tick is written, also those that end up clear.
    const Trace expected = {
        "start",                                                     //
        "text 1 " + p, "text 2 " + p, "text 3 " + p, "text 4 " + p,  //
        "next",        "text 1 C",                                   //
        "next",        "next",        "text 2 A",                    //
        "next",        "text 3 D",                                   //
        "next",        "next",        "next",        "text 4 B",     //
        "untick 0",    "tick 1",      "untick 2",    "untick 3",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(random.AllUsed());
    EXPECT_EQ(view.texts[0], "Q");
    // The texts of boxes 3, 1, 4 and 2, the tick with "A".
    EXPECT_EQ(AnswerTexts(view), (Texts{"C", "A", "D", "B"}));
    EXPECT_EQ(view.checks, (Marks{0, 1, 0, 0}));
}

// One row of the table below, for either mode. In single mode a 1 in the marks means the selected
// option.
struct MarkCase {
    const char* name;
    bool multiAnswer;
    Texts texts;
    Marks marksBefore;  // of the current answer mode
    Marks marksAfter;
};

// Names the case in test listings.
void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class ShuffleMarks : public ::testing::TestWithParam<MarkCase> {};

// Marks follow the text, not the box: with {A, B, A, D} and only box 1 ticked, both boxes that
// receive "A" end ticked. In single mode one option stays selected even when two boxes hold the
// marked text.
TEST_P(ShuffleMarks, FollowTheirTextsAndLeaveTheRestAlone) {
    const MarkCase& c = GetParam();
    Trace trace;
    TracingView view(trace);
    view.texts[0] = "Вопрос?";
    SetAnswerTexts(view, c.texts);
    SetMarks(view, c.multiAnswer, c.marksBefore);
    // The marks of the hidden mode, which must stay as they are.
    const Marks hiddenMarks{1, 0, 1, 1};
    // Three options selected at once cannot come from selectOption(), so any call to it in
    // multiple mode would change this pattern and show up below.
    SetMarks(view, !c.multiAnswer, hiddenMarks);
    ScriptedRandom random(trace, OrderCADB);

    ShuffleAnswers(view, c.multiAnswer, random);

    EXPECT_EQ(AnswerTexts(view), InOrderCADB(c.texts));
    EXPECT_EQ(CurrentMarks(view, c.multiAnswer), c.marksAfter);
    EXPECT_EQ(CurrentMarks(view, !c.multiAnswer), hiddenMarks);
    EXPECT_EQ(view.texts[0], "Вопрос?");
    EXPECT_TRUE(random.AllUsed());
    for (const std::string& step : trace) {
        // rfind with position 0 matches only at the start of the string, so a result of 0 means
        // the step begins with that word.
        EXPECT_NE(step.rfind("deselect", 0), 0u) << "no option is cleared explicitly";
        EXPECT_NE(step.rfind("text 0", 0), 0u) << "the question box is not written";
    }
}

// With OrderCADB the texts end as (box 3, box 1, box 4, box 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, ShuffleMarks,
    ::testing::Values(
        MarkCase{"MultipleTicksMove", true, {"A", "B\r\nb", "C", "D"}, {1, 1, 0, 0}, {0, 1, 0, 1}},
        MarkCase{"MultipleNoneTicked", true, {"A", "", "C", ""}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        MarkCase{"MultipleSameTextOneTickedBothTicked",
                 true,
                 {"A", "B", "A", "D"},
                 {1, 0, 0, 0},
                 {1, 1, 0, 0}},
        MarkCase{"MultipleEmptyBoxesOneTickedAllTicked",
                 true,
                 {"", "", "", ""},
                 {0, 0, 1, 0},
                 {1, 1, 1, 1}},
        MarkCase{"MultipleTickedEmptyMarksEveryEmpty",
                 true,
                 {"A", "", "C", ""},
                 {0, 1, 0, 0},
                 {0, 0, 1, 1}},
        MarkCase{
            "MultipleComparisonIsExact", true, {"a", "A", "a ", "D"}, {0, 1, 0, 0}, {0, 0, 0, 1}},
        MarkCase{"SingleSelectionMoves", false, {"A", "B", "C", "D"}, {1, 0, 0, 0}, {0, 1, 0, 0}},
        MarkCase{"SingleSameTextHigherBoxSelected",
                 false,
                 {"A", "B", "A", "D"},
                 {0, 0, 1, 0},
                 {0, 1, 0, 0}},
        MarkCase{"SingleNoneSelected", false, {"A", "B", "C", "D"}, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// Remembering marked texts from an earlier run would show here. The first shuffle marks "A" and
// the empty text, the second "C" and "A"; if the empty text were still remembered, boxes 1 and 3
// would be ticked at the end too.
TEST(ShuffleAnswers, MarksExactlyWhatIsMarkedWhenItStarts) {
    Trace trace;
    FakeEditorView view;
    SetAnswerTexts(view, {"A", "", "C", ""});
    view.checks = {1, 1, 0, 0};
    ScriptedRandom random(trace, OrderCADB);

    ShuffleAnswers(view, true, random);
    // The second half builds on this exact layout, so the test stops here if it differs.
    ASSERT_EQ(AnswerTexts(view), (Texts{"C", "A", "", ""}));
    ASSERT_EQ(view.checks, (Marks{0, 1, 1, 1}));

    // The author unticks the empty answers and ticks "C" instead.
    view.checks = {1, 1, 0, 0};
    ScriptedRandom again(trace, OrderCADB);
    ShuffleAnswers(view, true, again);

    EXPECT_EQ(AnswerTexts(view), (Texts{"", "C", "", "A"}));
    EXPECT_EQ(view.checks, (Marks{0, 1, 0, 1}));
    // Nothing of the first shuffle is kept: the second draws its four slots anew.
    EXPECT_TRUE(again.AllUsed());
    // Both sources write to one trace, so two entries mean that each shuffle started its source
    // once.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start"), 2);
}

// A deterministic generator behind the shuffle: it ignores the clock.
class FixedStartRandom : public RandomSource {
  public:
    explicit FixedStartRandom(std::uint64_t startValue) : engine_(startValue) {}
    // Must stay empty: the shuffle starts its source on every run, and going back to the start
    // value would make all shuffles draw the same order.
    void SeedFromClock() override {}
    double Next() override {
        ++draws;
        // The upper 53 bits fill a double's precision exactly. The largest result is (2^53 - 1) /
        // 2^53, so 1.0 is never returned.
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }
    // Counts rejected draws as well, which the average per shuffle depends on.
    long draws = 0;

  private:
    std::mt19937_64 engine_;
};

TEST(ShuffleAnswers, MovesTextsWithTheWeightedDrawsProbabilities) {
    // Probability that the text of box j ends in box p.
    const double expected[4][4] = {
        {1.0 / 6, 1.0 / 5, 4.0 / 15, 11.0 / 30},
        {1.0 / 3, 3.0 / 10, 7.0 / 30, 2.0 / 15},
        {1.0 / 3, 3.0 / 10, 7.0 / 30, 2.0 / 15},
        {1.0 / 6, 1.0 / 5, 4.0 / 15, 11.0 / 30},
    };
    // A uniform shuffle gives 1/4 in every cell; cells such as 1/6, 2/15 and
    // 11/30 lie more than 0.08 away, far outside this tolerance.
    constexpr double Tolerance = 0.01;
    // With this many runs the standard error of a cell is at most about 0.002, so the tolerance
    // spans some five of them.
    constexpr int Shuffles = 60000;

    FakeEditorView view;
    FixedStartRandom random(20261222);
    const Texts start{"1", "2", "3", "4"};
    int landed[4][4] = {};
    for (int i = 0; i < Shuffles; ++i) {
        // The texts are put back before each run, as the table counts moves from the starting
        // boxes.
        SetAnswerTexts(view, start);
        ShuffleAnswers(view, true, random);
        // Each text is the number of the box it started in, so it gives the row, and its present
        // box gives the column.
        for (int p = 0; p < 4; ++p) ++landed[view.texts[p + 1].toInt() - 1][p];
    }

    double largestDeviation = 0;
    for (int j = 0; j < 4; ++j) {
        for (int p = 0; p < 4; ++p) {
            const double observed = static_cast<double>(landed[j][p]) / Shuffles;
            EXPECT_NEAR(observed, expected[j][p], Tolerance) << "box " << j + 1 << " to " << p + 1;
            largestDeviation = std::max(largestDeviation, std::abs(observed - expected[j][p]));
        }
    }
    // On average a shuffle takes 9.9 draws.
    const double drawsPerShuffle = static_cast<double>(random.draws) / Shuffles;
    // The four boxes take 1, 1.4, 2.3 and 5.2 draws on average. The last is the dearest, since
    // only one slot is left: an outer one needs 6 draws on average, an inner one 3.
    EXPECT_NEAR(drawsPerShuffle, 9.9, 0.1);
    RecordProperty("largest_deviation", std::to_string(largestDeviation));
    RecordProperty("draws_per_shuffle", std::to_string(drawsPerShuffle));
}

TEST(SessionShuffle, ReordersTheAnswersOnScreenAndLeavesTheQuestionAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("program")));
    Trace trace;
    auto fed = std::make_unique<ScriptedRandom>(trace, OrderCADB);
    // Taken before the pointer is moved away. The move leaves the object where it is, and the
    // session keeps it alive until the check at the end.
    const ScriptedRandom& random = *fed;
    FakeEditorView view;
    EditorSession session(view, {dir.filePath("program"), dir.filePath("data")}, std::move(fed));
    session.StartEditor();
    // Set after the start, because a reload() of the view empties every box and clears the marks.
    view.texts = {"Вопрос?", "A", "B", "C", "D"};
    session.SetMultipleMode();
    // Answers are counted from 1 here: this ticks "A" and the next call "C", which land in boxes 2
    // and 1.
    session.MarkAnswer(1);
    session.MarkAnswer(3);

    session.ShuffleAnswers();  // "Реорганизовать ответы"

    EXPECT_EQ(view.texts, (std::array<QString, BoxCount>{"Вопрос?", "C", "A", "D", "B"}));
    EXPECT_EQ(view.checks, (Marks{1, 1, 0, 0}));
    EXPECT_TRUE(session.multiAnswer());
    EXPECT_TRUE(random.AllUsed());
    // With no reply queued, the fake answers No to any message box that offers more than Ok.
    view.replies = {MessageReply::Yes};
    EXPECT_TRUE(session.CloseEditor());
}

TEST(ClockRandomSource, GivesUniformValuesFromZeroUpToOne) {
    const auto random = MakeClockRandomSource();
    random->SeedFromClock();
    constexpr int Values = 100000;
    std::array<int, 10> tenths{};
    for (int i = 0; i < Values; ++i) {
        const double r = random->Next();
        // These bounds also guard the index below: a value of 1.0 would count in tenths[10], past
        // the end.
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ++tenths[static_cast<int>(r * 10)];
    }
    for (int t = 0; t < 10; ++t) {
        EXPECT_NEAR(static_cast<double>(tenths[t]) / Values, 0.1, 0.01) << "tenth " << t;
    }
}

TEST(ClockRandomSource, StartsFromTheClock) {
    // The values in a braced list are drawn from left to right, so both arrays hold the first four
    // values in the same order.
    const auto firstValues = [](RandomSource& random) {
        random.SeedFromClock();
        return std::array<double, 4>{random.Next(), random.Next(), random.Next(), random.Next()};
    };
    const auto earlier = MakeClockRandomSource();
    const auto later = MakeClockRandomSource();
    const auto earlierValues = firstValues(*earlier);
    // Lets the clock move on between the two starts; two sources started at the same reading could
    // give equal values.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(firstValues(*later), earlierValues);
}

}  // namespace
}  // namespace examforge
