// The hall's reader of attempts: where asked, it hands over the attempts read
// so far as it goes on, each step composed for the window as the whole is.
#include "hall/attempts_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "report/test_questions.h"
#include "report/tools/results_sample.h"

namespace hall::testing {
namespace {

TEST(AttemptsReaderTest, StepsHandOverTheAttemptsReadSoFarWhereAsked) {
    QTemporaryDir folder;
    const QString test = report::WriteResultsSample(folder.path(), 5, 30);
    ASSERT_FALSE(test.isEmpty());
    ReadingRequest request{7, report::SourcesOf(test), report::ReadTestQuestions(test).questions,
                           true};
    // The first step at the first attempt, the next long after this reading.
    AttemptsReader reader(std::chrono::milliseconds(0));
    std::vector<std::shared_ptr<Reading>> steps;
    const auto keep = [&](std::shared_ptr<Reading> step) { steps.push_back(std::move(step)); };

    const Reading whole = reader.Read(request, keep);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.analysis.attempts(), 30u);
    EXPECT_EQ(whole.shown.attempts.rows.size(), 30u);
    EXPECT_EQ(whole.shown.analysis.rows.size(), 5u);
    ASSERT_FALSE(steps.empty());
    EXPECT_FALSE(steps[0]->complete);
    EXPECT_EQ(steps[0]->generation, 7);
    EXPECT_EQ(steps[0]->analysis.attempts(), 1u);
    EXPECT_EQ(steps[0]->shown.attempts.rows.size(), 1u);
    EXPECT_EQ(steps[0]->shown.analysis.rows.size(), 5u);

    steps.clear();
    request.steps = false;
    EXPECT_EQ(reader.Read(request, keep).analysis.attempts(), 30u);
    EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace hall::testing
