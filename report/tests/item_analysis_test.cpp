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
// KR-20 without a question, from the three others' scores: without Q4 the
// scores are 3, 3, 2, 2, 1, 1, σ² = 2/3, Σpq = 22/36, 3/2 · (1 - 11/12) = 1/8;
// likewise without Q1 15/32, Q2 7/11, Q3 3/20 (R's psych::alpha: alpha.drop).
// Feldt's interval, N = 6, k = 4: 1 - (1 - 56/123)·F(q; 5, 15) with
// F(0.975) = 3.57642, F(0.025) = 0.155576: -0.948129 to 0.915255 (R's
// psychometric::alpha.CI).
// Groups: ⌊0.27 · 6⌋ = 1 attempt each, the upper A; E and F tie at the
// bottom and E, started first, ranks lower. Q1: A and E right, index 0;
// Q2 to Q4: A right, E wrong, index 1.
// Seven attempts are too few for any flag; the same attempts twice over give
// the same facility and discrimination, and the flags.
#include "report/item_analysis.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "report/report_texts.h"

namespace report {
namespace {

using journal::Attempt;
using journal::AttemptEnding;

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
// (answer 1 marked), '0' wrong (answer 2 marked), '2' to '4' wrong with that
// answer marked, '-' left out.
Attempt Taken(const char* login, const std::string& answers, AttemptEnding ending, int minute) {
    Attempt attempt;
    attempt.candidate.login = QString::fromLatin1(login);
    attempt.start = QDateTime(QDate(2026, 12, 24), QTime(10, minute), QTimeZone(3 * 3600));
    attempt.end = attempt.start.addSecs(600);
    attempt.ending = ending;
    for (std::size_t at = 0; at < answers.size(); ++at) {
        if (answers[at] == '-') continue;
        const bool right = answers[at] == '1';
        attempt.questions.push_back(
            {std::int64_t(at + 1), "digest" + QByteArray::number(at + 1), QStringLiteral("1"),
             answers[at] == '0' ? QStringLiteral("2") : QString(QChar::fromLatin1(answers[at])),
             right});
        ++(right ? attempt.right : attempt.wrong);
    }
    return attempt;
}

ItemAnalysis HandWorked(int times = 1) {
    ItemAnalysis analysis(Questions(4), true);
    const std::pair<const char*, const char*> finished[] = {
        {"a", "1111"}, {"b", "1110"}, {"c", "1100"}, {"d", "1010"}, {"e", "1000"}, {"f", "0100"}};
    int minute = 0;
    for (int time = 0; time < times; ++time) {
        for (const auto& [login, answers] : finished) {
            analysis.add(Taken(login, answers, AttemptEnding::Finished, minute++));
        }
        analysis.add(Taken("g", "1", AttemptEnding::CutShort, minute++));
    }
    return analysis;
}

struct QuestionCase {
    std::size_t index;
    std::int64_t reached;
    double facility;
    double discrimination;
    QStringList flags;  // of the attempts twice over
};

class HandWorkedQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(HandWorkedQuestionTest, HasTheFiguresWorkedOutByHand) {
    const QuestionCase& expected = GetParam();
    for (const int times : {1, 2}) {
        const QuestionFigures figures = HandWorked(times).question(expected.index);
        EXPECT_EQ(figures.reached, expected.reached * times);
        ASSERT_TRUE(figures.facility && figures.discrimination);
        EXPECT_NEAR(*figures.facility, expected.facility, 1e-12);
        EXPECT_NEAR(*figures.discrimination, expected.discrimination, 1e-4);
        EXPECT_EQ(QuestionFlags(figures), times == 1 ? QStringList() : expected.flags) << times;
    }
}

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
    EXPECT_NEAR(*figures.mean, 325.0 / 6, 1e-9);
    EXPECT_NEAR(*figures.median, 50, 1e-9);
    EXPECT_NEAR(*figures.standardDeviation, 25 * std::sqrt(41.0 / 36), 1e-9);
    EXPECT_NEAR(*figures.lowest, 25, 1e-9);
    EXPECT_NEAR(*figures.highest, 100, 1e-9);
    EXPECT_NEAR(*figures.kr20, 56.0 / 123, 1e-12);
    EXPECT_NEAR(*figures.measurementError, 25 * std::sqrt(41.0 / 36 * 67 / 123), 1e-9);
}

TEST(ItemAnalysisTest, Kr20WithoutEachQuestionAndItsIntervalAreWorkedOutByHand) {
    const ItemAnalysis analysis = HandWorked();
    const double without[] = {15.0 / 32, 7.0 / 11, 3.0 / 20, 1.0 / 8};
    for (std::size_t index = 0; index < 4; ++index) {
        const std::optional<double> figure = analysis.question(index).kr20WithoutIt;
        ASSERT_TRUE(figure) << index;
        EXPECT_NEAR(*figure, without[index], 1e-12) << index;
    }
    const TestFigures figures = analysis.test();
    ASSERT_TRUE(figures.kr20Lower && figures.kr20Upper);
    EXPECT_NEAR(*figures.kr20Lower, -0.94812868619265878, 1e-12);
    EXPECT_NEAR(*figures.kr20Upper, 0.91525536970521437, 1e-12);
    EXPECT_EQ(IntervalText(figures.kr20Lower, figures.kr20Upper, 2), QStringLiteral("-0,95–0,92"));
}

TEST(ItemAnalysisTest, TheGroupsTakeTheEarlierOfTiedAttemptsAsTheLower) {
    const ItemAnalysis analysis = HandWorked();
    EXPECT_EQ(analysis.test().groupSize, 1);
    const double index[] = {0, 1, 1, 1};
    for (std::size_t question = 0; question < 4; ++question) {
        ASSERT_TRUE(analysis.question(question).groupIndex) << question;
        EXPECT_DOUBLE_EQ(*analysis.question(question).groupIndex, index[question]) << question;
    }
    const QuestionFigures second = analysis.question(1);
    EXPECT_EQ(GroupSharesText(second, 0), QStringLiteral("100%/0%"));
    EXPECT_EQ(GroupSharesText(second, 1), QStringLiteral("0%/100%"));
    std::vector<AttemptRow::Group> groups;
    for (const AttemptRow& row : analysis.rows()) groups.push_back(row.group);
    using Group = AttemptRow::Group;
    EXPECT_EQ(groups, (std::vector<Group>{Group::Upper, Group::None, Group::None, Group::None,
                                          Group::Lower, Group::None, Group::None}));
}

TEST(ItemAnalysisTest, TheGroupsTakeTheLaterOfTiedAttemptsAsTheUpperWhateverTheReadingOrder) {
    // ⌊0.27 · 4⌋ = 1: q (started at 10:05) and p (10:01) tie at the top; q
    // is the upper group though read first, and it missed Q1.
    ItemAnalysis analysis(Questions(3), false);
    analysis.add(Taken("q", "011", AttemptEnding::Finished, 5));
    analysis.add(Taken("p", "110", AttemptEnding::Finished, 1));
    analysis.add(Taken("r", "100", AttemptEnding::Finished, 2));
    analysis.add(Taken("s", "000", AttemptEnding::Finished, 3));
    ASSERT_TRUE(analysis.question(0).groupIndex && analysis.question(2).groupIndex);
    EXPECT_DOUBLE_EQ(*analysis.question(0).groupIndex, 0);
    EXPECT_DOUBLE_EQ(*analysis.question(2).groupIndex, 1);
    const AttemptRows rows = analysis.rows();
    EXPECT_EQ(rows[0].candidate, QStringLiteral("p"));
    EXPECT_EQ(rows[0].group, AttemptRow::Group::None);
    EXPECT_EQ(rows[3].group, AttemptRow::Group::Upper);
    EXPECT_EQ(GroupText(rows[3].group), QStringLiteral("верхняя"));
    EXPECT_EQ(GroupText(rows[2].group), QStringLiteral("нижняя"));
}

// Question 1 keyed answer 1, but the strongest mark answer 3: ten finished
// attempts (Q1 as the answer marked, Q2 to Q4 right or wrong).
//   a 3111, b 3111 (score 3), c 3110, d 3101, e 1100, g 1010 (2),
//   f 1000, h 1000, j 1000 (1), i 2000 (0).
// ⌊2.7⌋ = 2 each: the upper b and a, the lower i and f (f started before h
// and j). Q1 in the upper group: answer 3 100 %; in the lower: answers 1
// and 2 50 % each; index 0 - 0.5. Against the rest score (Q2 to Q4:
// 3 3 2 2 1 0 1 0 0 0 in the order a to j), marking answer 3 correlates
// 0.9102, the key 1 -0.6860, answer 2 -0.3430; answer 4, marked by nobody,
// not at all.
TEST(ItemAnalysisTest, AWrongKeyShowsTheAnswerTheUpperGroupChose) {
    ItemAnalysis analysis(Questions(4), false);
    const char* answers[] = {"3111", "3111", "3110", "3101", "1100",
                             "1000", "1010", "1000", "2000", "1000"};
    int minute = 0;
    for (const char* marks : answers) {
        analysis.add(Taken("x", marks, AttemptEnding::Finished, minute++));
    }
    const QuestionFigures figures = analysis.question(0);
    EXPECT_EQ(GroupSharesText(figures, 0), QStringLiteral("0%/50%"));
    EXPECT_EQ(GroupSharesText(figures, 1), QStringLiteral("0%/50%"));
    EXPECT_EQ(GroupSharesText(figures, 2), QStringLiteral("100%/0%"));
    EXPECT_EQ(GroupSharesText(figures, 3), QStringLiteral("0%/0%"));
    ASSERT_TRUE(figures.groupIndex);
    EXPECT_DOUBLE_EQ(*figures.groupIndex, -0.5);
    const double correlations[] = {-0.6859943405700353, -0.3429971702850177, 0.9101820546182064};
    for (std::size_t answer = 0; answer < 3; ++answer) {
        ASSERT_TRUE(figures.answerCorrelations[answer]) << answer;
        EXPECT_NEAR(*figures.answerCorrelations[answer], correlations[answer], 1e-12) << answer;
    }
    EXPECT_FALSE(figures.answerCorrelations[3]);
    // The key's answer is the right one: its correlation is the discrimination.
    EXPECT_NEAR(*figures.discrimination, correlations[0], 1e-12);
}

TEST(ItemAnalysisTest, TooFewAttemptsForAGroupOrQuestionsToLeaveOneOutShowADash) {
    ItemAnalysis analysis(Questions(2), false);
    int minute = 0;
    for (const char* answers : {"11", "10", "00"}) {
        analysis.add(Taken("x", answers, AttemptEnding::Finished, minute++));
    }
    // ⌊0.27 · 3⌋ = 0; two questions leave one when one is left out.
    const QuestionFigures figures = analysis.question(0);
    EXPECT_EQ(analysis.test().groupSize, 0);
    EXPECT_FALSE(figures.groupIndex || figures.upperShares[0] || figures.lowerShares[0]);
    EXPECT_EQ(Decimal(figures.groupIndex, 2), QStringLiteral("—"));
    EXPECT_EQ(GroupSharesText(figures, 0), QStringLiteral("—/—"));
    EXPECT_FALSE(figures.kr20WithoutIt);
    EXPECT_TRUE(figures.answerCorrelations[0]);
    EXPECT_TRUE(analysis.test().kr20 && analysis.test().kr20Lower);
    for (const AttemptRow& row : analysis.rows()) EXPECT_EQ(row.group, AttemptRow::Group::None);
}

TEST(ItemAnalysisTest, FiguresWithoutMeaningAreEmptyAndShownAsADash) {
    ItemAnalysis analysis(Questions(2), false);
    analysis.add(Taken("a", "11", AttemptEnding::Finished, 0));
    const TestFigures one = analysis.test();
    EXPECT_TRUE(one.mean.has_value());
    EXPECT_FALSE(one.standardDeviation || one.kr20 || one.measurementError);
    EXPECT_FALSE(one.kr20Lower || one.kr20Upper);
    EXPECT_FALSE(analysis.question(0).discrimination);
    EXPECT_EQ(Decimal(one.kr20, 2), QStringLiteral("—"));
    EXPECT_EQ(IntervalText(one.kr20Lower, one.kr20Upper, 2), QStringLiteral("—"));

    // Everyone right on both: no spread, so no discrimination and no KR-20.
    analysis.add(Taken("b", "11", AttemptEnding::Finished, 1));
    const TestFigures same = analysis.test();
    EXPECT_TRUE(same.standardDeviation.has_value());
    EXPECT_FALSE(same.kr20 || same.measurementError);
    EXPECT_FALSE(analysis.question(1).discrimination);
    EXPECT_EQ(analysis.question(1).facility, 1.0);
    EXPECT_FALSE(analysis.question(1).tooEasy);  // two attempts are too few to tell

    ItemAnalysis nobody(Questions(2), false);
    const QuestionFigures unreached = nobody.question(0);
    EXPECT_FALSE(unreached.facility || unreached.answerShares[0]);
    EXPECT_FALSE(nobody.test().mean);
    EXPECT_EQ(Percent(nobody.test().mean), QStringLiteral("—"));
}

TEST(ItemAnalysisTest, AnAttemptOfAnotherVersionCountsOnTheQuestionsStillTheSame) {
    ItemAnalysis analysis(Questions(2), true);
    Attempt older = Taken("a", "10", AttemptEnding::Finished, 0);
    older.questions[1].digest = "a question since changed";
    analysis.add(older);
    analysis.add(Taken("b", "11", AttemptEnding::Finished, 1));
    EXPECT_EQ(analysis.otherVersions(), 1);
    EXPECT_EQ(analysis.question(0).reached, 2);
    EXPECT_EQ(analysis.question(1).reached, 1);
    EXPECT_EQ(analysis.test().finished, 2);
    EXPECT_EQ(analysis.test().complete, 1);
    const AttemptRows rows = analysis.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].otherVersion);
    EXPECT_EQ(rows[0].answers, QByteArray("1 "));
    EXPECT_FALSE(rows[1].otherVersion);
    EXPECT_EQ(rows[1].answers, QByteArray("11"));
}

TEST(ItemAnalysisTest, AKeyThatRewardsTheWeakIsFlaggedOverTenAttemptsOrMore) {
    // The strong candidates miss Q3, the weak get it: its key is suspect,
    // once there are attempts enough to tell.
    for (const int times : {1, 2}) {
        ItemAnalysis analysis(Questions(3), false);
        int minute = 0;
        for (int time = 0; time < times; ++time) {
            for (const char* answers : {"110", "110", "100", "001", "001"}) {
                analysis.add(Taken("x", answers, AttemptEnding::Finished, minute++));
            }
        }
        const QuestionFigures figures = analysis.question(2);
        ASSERT_TRUE(figures.discrimination);
        EXPECT_LT(*figures.discrimination, KeyDoubtBelow(10));
        EXPECT_EQ(figures.correlated, 5 * times);
        EXPECT_EQ(QuestionFlags(figures).contains(QStringLiteral("проверьте ключ")), times == 2);
    }
}

TEST(ItemAnalysisTest, TheKeyIsDoubtedOnlyBelowTwoStandardErrorsOfNoCorrelation) {
    // −0.06 over 294 attempts is noise: the standard error of r is 0.058.
    EXPECT_NEAR(KeyDoubtBelow(294), -0.1166, 1e-4);
    EXPECT_NEAR(KeyDoubtBelow(10), -0.6325, 1e-4);
    EXPECT_GT(-0.06, KeyDoubtBelow(294));
    EXPECT_LT(-0.12, KeyDoubtBelow(294));
}

TEST(ItemAnalysisTest, ARowKeepsAHugeNameShortAndOnOneLine) {
    ItemAnalysis analysis(Questions(1), false);
    Attempt attempt = Taken("x", "1", AttemptEnding::Finished, 0);
    attempt.candidate.fullName = QStringLiteral("Иванов\nИван ") + QString(60000, u'я');
    attempt.candidate.host = QString(60000, u'h');
    analysis.add(attempt);
    const AttemptRow row = analysis.rows().front();
    EXPECT_TRUE(row.candidate.startsWith(QStringLiteral("Иванов Иван я")))
        << row.candidate.toStdString();
    EXPECT_LE(row.candidate.size(), 60);
    EXPECT_LE(row.host.size(), 40);
}

TEST(ItemAnalysisTest, RowsComeInTheOrderOfTheirStartAndNameTheForeignOwner) {
    ItemAnalysis analysis(Questions(1), false, true);
    Attempt late = Taken("late", "1", AttemptEnding::Finished, 30);
    late.candidate.fullName = QStringLiteral("Петров Пётр");
    late.files = {QStringLiteral("a/late.jsonl"), QStringLiteral("b/late.jsonl")};
    late.fileOwners = {QStringLiteral("late"), QStringLiteral("intruder")};
    Attempt early = Taken("early", "0", AttemptEnding::Open, 5);
    early.files = {QStringLiteral("a/early.jsonl")};
    early.fileOwners = {QStringLiteral("early")};
    analysis.add(late);
    analysis.add(early);
    const AttemptRows rows = analysis.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].candidate, QStringLiteral("early"));
    EXPECT_TRUE(rows[0].foreignOwners.isEmpty());
    EXPECT_FALSE(rows[0].minutes);
    EXPECT_EQ(rows[1].candidate, QStringLiteral("Петров Пётр"));
    EXPECT_EQ(rows[1].foreignOwners, QStringList{QStringLiteral("intruder")});
    EXPECT_EQ(rows[1].minutes, 10);
    EXPECT_TRUE(
        RowNotes(rows[1]).contains(QStringLiteral("владелец файла не совпадает: intruder")));
}

// The flags of an attempt's files: who counts in the figures.
struct FlaggedCase {
    const char* what;
    QStringList owners;       // of its one file, "a.jsonl"
    bool ownerMeans;          // what the owner check says of that file
    QStringList sameIdFiles;  // as the reader gives them
    bool countFlagged;
    bool counted;
    bool ownersChecked;
};

class FlaggedAttemptTest : public ::testing::TestWithParam<FlaggedCase> {};

TEST_P(FlaggedAttemptTest, IsARowAndCountsOnlyWhenAskedTo) {
    const FlaggedCase& given = GetParam();
    ItemAnalysis analysis(Questions(2), false, given.countFlagged);
    analysis.add(Taken("a", "00", AttemptEnding::Finished, 0));
    Attempt attempt = Taken("b", "11", AttemptEnding::Finished, 1);
    attempt.files = {QStringLiteral("/drop/a.jsonl")};
    attempt.fileOwners = given.owners;
    attempt.sameIdFiles = given.sameIdFiles;
    analysis.add(attempt, [&](const QString& file) {
        EXPECT_EQ(file, QStringLiteral("/drop/a.jsonl"));
        return given.ownerMeans;
    });
    const AttemptRow row = analysis.rows().back();
    EXPECT_EQ(row.counted, given.counted);
    EXPECT_EQ(row.ownersChecked, given.ownersChecked);
    EXPECT_EQ(analysis.uncheckedOwners(), given.ownersChecked ? 0 : 1);
    EXPECT_EQ(analysis.question(0).reached, given.counted ? 2 : 1);
    EXPECT_EQ(analysis.test().finished, given.counted ? 2 : 1);
    EXPECT_EQ(*analysis.test().highest, given.counted ? 100.0 : 0.0);
    EXPECT_EQ(RowNotes(row).contains(QStringLiteral("не учтена в расчётах")), !given.counted);
    if (!given.sameIdFiles.isEmpty()) {
        EXPECT_TRUE(RowNotes(row).contains(QStringLiteral("тот же номер попытки в файле b.jsonl")))
            << RowNotes(row).join(u'|').toStdString();
    }
}

const QStringList Foreign{QStringLiteral("intruder")};
const QStringList Own{QStringLiteral("b")};

INSTANTIATE_TEST_SUITE_P(
    Cases, FlaggedAttemptTest,
    ::testing::Values(
        FlaggedCase{"own", Own, true, {}, false, true, true},
        FlaggedCase{"foreign", Foreign, true, {}, false, false, true},
        FlaggedCase{"foreign_counted", Foreign, true, {}, true, true, true},
        FlaggedCase{"foreign_in_a_copy", Foreign, false, {}, false, true, false},
        FlaggedCase{"unknown_owner", {QString()}, true, {}, false, false, true},
        FlaggedCase{"same_id", Own, true, {QStringLiteral("/data/b.jsonl")}, false, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

// The closing line of a finished attempt of "110": believed only where it
// says what the lines say (the window cuts the share to five characters).
struct ClosingCase {
    std::int64_t right;
    std::int64_t wrong;
    const char* share;
    bool agrees;
};

class ClosingLineTest : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingLineTest, IsComparedWithTheLinesAndNeverBelieved) {
    const ClosingCase& given = GetParam();
    ItemAnalysis analysis(Questions(3), false);
    Attempt attempt = Taken("a", "110", AttemptEnding::Finished, 0);
    attempt.right = given.right;
    attempt.wrong = given.wrong;
    attempt.share = QString::fromUtf8(given.share);
    analysis.add(attempt);
    const AttemptRow row = analysis.rows().front();
    EXPECT_EQ(row.right, 2);
    EXPECT_EQ(row.wrong, 1);
    ASSERT_TRUE(row.share);
    EXPECT_NEAR(*row.share, 200.0 / 3, 1e-9);
    EXPECT_NEAR(*analysis.test().highest, 200.0 / 3, 1e-9);
    EXPECT_EQ(!row.disagreeingClosing, given.agrees);
    if (!given.agrees) {
        EXPECT_TRUE(RowNotes(row).join(u'|').contains(
            QStringLiteral("итог в файле не совпадает с ответами: в нём верно %1")
                .arg(given.right)))
            << RowNotes(row).join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingLineTest,
                         ::testing::Values(ClosingCase{2, 1, "66,66%", true},
                                           ClosingCase{2, 1, "66.66%", true},
                                           ClosingCase{2, 1, "66,67%", false},
                                           ClosingCase{2, 1, "100%", false},
                                           ClosingCase{2, 1, "", false},
                                           ClosingCase{9007199254740992, 1, "66,66%", false},
                                           ClosingCase{3, 0, "100%", false}));

TEST(ItemAnalysisTest, LinesTheTestDoesNotHoldMoveNoFigure) {
    ItemAnalysis analysis(Questions(2), false);
    analysis.add(Taken("a", "10", AttemptEnding::Finished, 0));
    // A file that claims 39 questions of another version, all right.
    Attempt claimed = Taken("b", std::string(39, '1'), AttemptEnding::Finished, 1);
    for (journal::GradedQuestion& graded : claimed.questions) graded.digest = "not in the test";
    analysis.add(claimed);
    // An older version: question 1 wrong and still the same, question 2 since changed.
    Attempt older = Taken("c", "01", AttemptEnding::Finished, 2);
    older.questions[1].digest = "changed since";
    analysis.add(older);

    const TestFigures figures = analysis.test();
    EXPECT_EQ(figures.finished, 2);
    EXPECT_NEAR(*figures.highest, 50, 1e-9);
    EXPECT_NEAR(*figures.lowest, 0, 1e-9);
    const AttemptRows rows = analysis.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].right, 39);
    EXPECT_NEAR(*rows[1].share, 100, 1e-9);
    EXPECT_FALSE(rows[1].figureShare);
    EXPECT_NEAR(*rows[2].share, 50, 1e-9);
    EXPECT_NEAR(*rows[2].figureShare, 0, 1e-9);
    EXPECT_EQ(analysis.otherVersions(), 2);
}

TEST(ItemAnalysisTest, AKr20BelowZeroIsRemarkedAndTheErrorIsOfTheDeviationShown) {
    ItemAnalysis analysis(Questions(3), false);
    int minute = 0;
    for (const char* answers : {"100", "010", "001", "110"}) {
        analysis.add(Taken("x", answers, AttemptEnding::Finished, minute++));
    }
    const TestFigures figures = analysis.test();
    // σ² = 7/4 − 25/16 = 3/16, Σpq = 11/16: KR-20 = 3/2 · (1 − 11/3) = −4.
    ASSERT_TRUE(figures.kr20 && figures.standardDeviation && figures.measurementError);
    EXPECT_NEAR(*figures.kr20, -4, 1e-12);
    EXPECT_NEAR(*figures.measurementError, *figures.standardDeviation * std::sqrt(5.0), 1e-9);
    const QStringList notes = SummaryNotes(figures);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("KR-20 ниже нуля"))) << notes[1].toStdString();
    EXPECT_EQ(SummaryNotes(HandWorked().test()).size(), 1);
}

}  // namespace
}  // namespace report
