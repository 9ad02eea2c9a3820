// The figures of the results report on attempts worked out by hand.
//
// Four single-answer questions (key: answer 1), six finished attempts:
//
//   attempt  Q1 Q2 Q3 Q4  T (score)
//   A         1  1  1  1  4
//   B         1  1  1  0  3
//   C         1  1  0  0  2
//   D         1  0  1  0  2
//   E         1  0  0  0  1
//   F         0  1  0  0  1
//
// plus G, cut short after answering Q1 right.
// Facility (all who reached): Q1 6/7, Q2 4/6, Q3 3/6, Q4 1/6.
// Discrimination over A to F, x against the rest score R = T - x, from
// r = (nΣxR - ΣxΣR) / sqrt((nΣx² - (Σx)²)(nΣR² - (ΣR)²)), n = 6:
//   Q1: Σx 5, ΣR 8, ΣR² 16, ΣxR 7:  2 / sqrt(5 · 32)  = 0.1581
//   Q2: Σx 4, ΣR 9, ΣR² 19, ΣxR 6:  0 / ...           = 0
//   Q3: Σx 3, ΣR 10, ΣR² 20, ΣxR 6: 6 / sqrt(9 · 20)  = 0.4472
//   Q4: Σx 1, ΣR 12, ΣR² 28, ΣxR 3: 6 / sqrt(5 · 24)  = 0.5477
// KR-20 over A to F: σ² = 35/6 - (13/6)² = 41/36; Σpq = (5 + 8 + 9 + 5)/36
// = 27/36; KR-20 = 4/3 · (1 - 27/41) = 56/123 = 0.4553.
// SEM = σ · sqrt(1 - KR-20) = sqrt(41/36 · 67/123) = 0.7876 questions, of
// 4 questions 19.69%.
// Shares 100, 75, 50, 50, 25, 25: mean 54.17, median 50, σ = 25 · sqrt(41/36)
// = 26.68 (population), lowest 25, highest 100.
#include "kvt/results/item_analysis.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "kvt/results/report_texts.h"

namespace kvt::results {
namespace {

using journal::Attempt;
using journal::AttemptEnding;

// Feeds hand-built attempts to ItemAnalysis and compares the figures, flags and rows it gives back
// with values worked out on paper. Questions supplies the current test and Taken turns a string
// such as "110" into an attempt; the two meet through the digest, "digest" plus the question's
// number, so both must build it alike. HandWorked adds the attempts of the table above to a new
// analysis, and the tests of the main figures ask that for question() or test(). The later tests
// add a few attempts of their own to reach the edges: no spread, nobody at all, a changed
// question, a huge name.
std::vector<TestQuestion> Questions(int count) {
    std::vector<TestQuestion> questions;
    for (int n = 1; n <= count; ++n) {
        questions.push_back({n,
                             "digest" + QByteArray::number(n),
                             QStringLiteral("Вопрос %1").arg(n),
                             {true, false, false, false}});
    }
    return questions;
}

// An attempt that graded the questions of `answers` in order: '1' right
// (answer 1 marked), '0' wrong (answer 2 marked), '-' left out.
Attempt Taken(const char* login, const std::string& answers, AttemptEnding ending, int minute) {
    Attempt attempt;
    attempt.candidate.login = QString::fromLatin1(login);
    // The minute goes straight into QTime, so it must stay within 0 to 59. The offset is fixed at
    // three hours, which keeps the start the same on a machine in another time zone.
    attempt.start = QDateTime(QDate(2026, 12, 24), QTime(10, minute), QTimeZone(3 * 3600));
    // The end is set whatever the ending, for an Open attempt too. The 600 seconds are the 10
    // minutes the test of the row order expects.
    attempt.end = attempt.start.addSecs(600);
    attempt.ending = ending;
    for (std::size_t at = 0; at < answers.size(); ++at) {
        // A skipped question still uses up its number: "1-0" gives records for questions 1 and 3.
        if (answers[at] == '-') continue;
        const bool right = answers[at] == '1';
        attempt.questions.push_back({std::int64_t(at + 1), "digest" + QByteArray::number(at + 1),
                                     QStringLiteral("1"),
                                     right ? QStringLiteral("1") : QStringLiteral("2"), right});
        // The conditional yields the counter itself, not a copy, so one of the two grows: "1110"
        // ends with right 3 and wrong 1.
        ++(right ? attempt.right : attempt.wrong);
    }
    return attempt;
}

ItemAnalysis HandWorked() {
    ItemAnalysis analysis(Questions(4), true);
    const std::pair<const char*, const char*> finished[] = {
        {"a", "1111"}, {"b", "1110"}, {"c", "1100"}, {"d", "1010"}, {"e", "1000"}, {"f", "0100"}};
    int minute = 0;
    for (const auto& [login, answers] : finished) {
        analysis.add(Taken(login, answers, AttemptEnding::Finished, minute++));
    }
    // This attempt counts towards who reached question 1, which makes that 7, but not towards the
    // finished ones, which stay 6.
    analysis.add(Taken("g", "1", AttemptEnding::CutShort, minute));
    return analysis;
}

// The index counts from 0, so index 3 is Q4 of the table above.
struct QuestionCase {
    std::size_t index;
    std::int64_t reached;
    double facility;
    double discrimination;
    QStringList flags;
};

class HandWorkedQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(HandWorkedQuestionTest, HasTheFiguresWorkedOutByHand) {
    const QuestionCase& expected = GetParam();
    const QuestionFigures figures = HandWorked().question(expected.index);
    EXPECT_EQ(figures.reached, expected.reached);
    // The check is for a value being there, not for its size: the discrimination of Q2 is 0 and
    // must still pass. It stops the test before the lines below read an empty optional.
    ASSERT_TRUE(figures.facility && figures.discrimination);
    EXPECT_NEAR(*figures.facility, expected.facility, 1e-12);
    // The expected discriminations are rounded to four places, hence the wider tolerance than for
    // the exact fractions above.
    EXPECT_NEAR(*figures.discrimination, expected.discrimination, 1e-4);
    // Whole lists are compared, so a flag too many or in another order fails as well.
    EXPECT_EQ(QuestionFlags(figures), expected.flags);
}

// Taken marks answer 1 or answer 2 and nothing else, so both of these flags turn up in all four
// cases.
const QString NobodyChose3 = QStringLiteral("неверный ответ 3 не выбрал никто");
const QString NobodyChose4 = QStringLiteral("неверный ответ 4 не выбрал никто");
const QString Poor = QStringLiteral("плохо различает");

INSTANTIATE_TEST_SUITE_P(
    Questions, HandWorkedQuestionTest,
    ::testing::Values(QuestionCase{0, 7, 6.0 / 7, 0.1581, {Poor, NobodyChose3, NobodyChose4}},
                      QuestionCase{1, 6, 4.0 / 6, 0.0, {Poor, NobodyChose3, NobodyChose4}},
                      QuestionCase{2, 6, 3.0 / 6, 0.4472, {NobodyChose3, NobodyChose4}},
                      QuestionCase{
                          3,
                          6,
                          1.0 / 6,
                          0.5477,
                          {QStringLiteral("слишком трудный"), NobodyChose3, NobodyChose4}}));

TEST(ItemAnalysisTest, AnswerSharesAreOfThoseWhoReachedTheQuestion) {
    const QuestionFigures figures = HandWorked().question(0);
    // Nobody marked answer 3, yet its share is a present 0 and not empty, because the question was
    // reached. Attempt F alone marked answer 2, which gives 1/7.
    ASSERT_TRUE(figures.answerShares[0] && figures.answerShares[1] && figures.answerShares[2]);
    EXPECT_DOUBLE_EQ(*figures.answerShares[0], 6.0 / 7);
    EXPECT_DOUBLE_EQ(*figures.answerShares[1], 1.0 / 7);
    EXPECT_DOUBLE_EQ(*figures.answerShares[2], 0.0);
}

TEST(ItemAnalysisTest, TestFiguresAreWorkedOutByHand) {
    const TestFigures figures = HandWorked().test();
    EXPECT_EQ(figures.finished, 6);
    EXPECT_EQ(figures.complete, 6);
    ASSERT_TRUE(figures.mean && figures.median && figures.standardDeviation && figures.lowest &&
                figures.highest && figures.kr20 && figures.measurementError);
    // The six shares add up to 100 + 75 + 50 + 50 + 25 + 25 = 325.
    EXPECT_NEAR(*figures.mean, 325.0 / 6, 1e-9);
    EXPECT_NEAR(*figures.median, 50, 1e-9);
    // One question of four is worth 25 points, which turns a deviation counted in questions into
    // one of shares.
    EXPECT_NEAR(*figures.standardDeviation, 25 * std::sqrt(41.0 / 36), 1e-9);
    EXPECT_NEAR(*figures.lowest, 25, 1e-9);
    EXPECT_NEAR(*figures.highest, 100, 1e-9);
    EXPECT_NEAR(*figures.kr20, 56.0 / 123, 1e-12);
    // The product runs from left to right and starts with a double, so 67 / 123 is never an
    // integer division of its own.
    EXPECT_NEAR(*figures.measurementError, 25 * std::sqrt(41.0 / 36 * 67 / 123), 1e-9);
}

TEST(ItemAnalysisTest, FiguresWithoutMeaningAreEmptyAndShownAsADash) {
    ItemAnalysis analysis(Questions(2), false);
    analysis.add(Taken("a", "11", AttemptEnding::Finished, 0));
    const TestFigures one = analysis.test();
    EXPECT_TRUE(one.mean.has_value());
    // One attempt has a mean but no spread to speak of, and whatever rests on the spread is empty
    // with it.
    EXPECT_FALSE(one.standardDeviation || one.kr20 || one.measurementError);
    EXPECT_FALSE(analysis.question(0).discrimination);
    EXPECT_EQ(Decimal(one.kr20, 2), QStringLiteral("—"));

    // Everyone right on both: no spread, so no discrimination and no KR-20.
    analysis.add(Taken("b", "11", AttemptEnding::Finished, 1));
    const TestFigures same = analysis.test();
    // With two attempts the deviation exists and is 0. KR-20 divides by the variance, so it stays
    // empty.
    EXPECT_TRUE(same.standardDeviation.has_value());
    EXPECT_FALSE(same.kr20 || same.measurementError);
    EXPECT_FALSE(analysis.question(1).discrimination);
    EXPECT_TRUE(analysis.question(1).tooEasy);

    ItemAnalysis nobody(Questions(2), false);
    const QuestionFigures unreached = nobody.question(0);
    EXPECT_FALSE(unreached.facility || unreached.answerShares[0]);
    EXPECT_FALSE(nobody.test().mean);
    EXPECT_EQ(Percent(nobody.test().mean), QStringLiteral("—"));
}

TEST(ItemAnalysisTest, AnAttemptOfAnotherVersionCountsOnTheQuestionsStillTheSame) {
    ItemAnalysis analysis(Questions(2), true);
    Attempt older = Taken("a", "10", AttemptEnding::Finished, 0);
    // The new digest matches none of those Questions makes, so this record belongs to no question
    // of the test, while the first one still counts.
    older.questions[1].digest = "a question since changed";
    analysis.add(older);
    analysis.add(Taken("b", "11", AttemptEnding::Finished, 1));
    EXPECT_EQ(analysis.otherVersions(), 1);
    EXPECT_EQ(analysis.question(0).reached, 2);
    EXPECT_EQ(analysis.question(1).reached, 1);
    EXPECT_EQ(analysis.test().finished, 2);
    // The older attempt is finished but lacks one of the two current questions, so it is not
    // complete.
    EXPECT_EQ(analysis.test().complete, 1);
    const std::vector<AttemptRow> rows = analysis.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].otherVersion);
    // A space holds the place of the question that did not match, which keeps the later answers in
    // their columns.
    EXPECT_EQ(rows[0].answers, QByteArray("1 "));
    EXPECT_FALSE(rows[1].otherVersion);
    EXPECT_EQ(rows[1].answers, QByteArray("11"));
}

TEST(ItemAnalysisTest, AKeyThatRewardsTheWeakIsFlagged) {
    // The strong candidates miss Q3, the weak get it: its key is suspect.
    ItemAnalysis analysis(Questions(3), false);
    int minute = 0;
    // For Q3 x is 0 0 0 1 1 and the rest score 2 2 1 0 0, so r = (5 · 0 - 2 · 5) / sqrt(6 · 20) =
    // -0.91.
    for (const char* answers : {"110", "110", "100", "001", "001"}) {
        analysis.add(Taken("x", answers, AttemptEnding::Finished, minute++));
    }
    const QuestionFigures figures = analysis.question(2);
    ASSERT_TRUE(figures.discrimination);
    EXPECT_LT(*figures.discrimination, 0);
    EXPECT_TRUE(QuestionFlags(figures).contains(QStringLiteral("проверьте ключ")));
}

TEST(ItemAnalysisTest, ARowKeepsAHugeNameShortAndOnOneLine) {
    ItemAnalysis analysis(Questions(1), false);
    Attempt attempt = Taken("x", "1", AttemptEnding::Finished, 0);
    attempt.candidate.fullName = QStringLiteral("Иванов\nИван ") + QString(60000, u'я');
    attempt.candidate.host = QString(60000, u'h');
    analysis.add(attempt);
    const AttemptRow row = analysis.rows().front();
    // The line break has become one space, and the cut took the end of the name, not its
    // beginning.
    EXPECT_TRUE(row.candidate.startsWith(QStringLiteral("Иванов Иван я")))
        << row.candidate.toStdString();
    EXPECT_LE(row.candidate.size(), 60);
    EXPECT_LE(row.host.size(), 40);
}

TEST(ItemAnalysisTest, RowsComeInTheOrderOfTheirStartAndNameTheForeignOwner) {
    ItemAnalysis analysis(Questions(1), false);
    Attempt late = Taken("late", "1", AttemptEnding::Finished, 30);
    late.candidate.fullName = QStringLiteral("Петров Пётр");
    // One foreign name among the owners is enough, even with the candidate's own beside it.
    late.fileOwners = {QStringLiteral("late"), QStringLiteral("intruder")};
    Attempt early = Taken("early", "0", AttemptEnding::Open, 5);
    early.fileOwners = {QStringLiteral("early")};
    // The later attempt goes in first, so the order of adding cannot pass for the order of start.
    analysis.add(late);
    analysis.add(early);
    const std::vector<AttemptRow> rows = analysis.rows();
    ASSERT_EQ(rows.size(), 2u);
    // Without a full name the login stands for the candidate.
    EXPECT_EQ(rows[0].candidate, QStringLiteral("early"));
    EXPECT_FALSE(rows[0].ownerDiffers);
    // Taken gave this attempt an end, so the missing minutes come from its ending being Open.
    EXPECT_FALSE(rows[0].minutes);
    EXPECT_EQ(rows[1].candidate, QStringLiteral("Петров Пётр"));
    EXPECT_TRUE(rows[1].ownerDiffers);
    EXPECT_EQ(rows[1].minutes, 10);
    EXPECT_TRUE(RowNotes(rows[1]).contains(QStringLiteral("владелец файла не совпадает")));
}

}  // namespace
}  // namespace kvt::results
