// The figures of a teacher's report on the attempts at one test: each
// attempt as a row, each question's item analysis and the test's summary.
//
// Conventions, as classical test theory has them:
// - An attempt counts on the questions whose stored line is still in the
//   test (matched by digest); an attempt of another version of the test
//   counts on those alone.
// - Facility and the share of each answer: every attempt that graded the
//   question, finished or not.
// - Discrimination: the corrected item-total point-biserial (the question's
//   right/wrong against the rest of the candidate's score, that question
//   left out) over the finished attempts that graded it; an attempt cut
//   short has a rest score on fewer questions and would blur it.
// - Mean, median, standard deviation, lowest and highest share: the finished
//   attempts, each with the share of its own counts (its own version).
// - KR-20 and the standard error of measurement: the finished attempts of
//   the current version, which graded every question of the test.
// - Variances are population variances (divided by N, not N - 1): the report
//   describes this group of candidates, as KR-20's p·q does.
// A figure with no meaning (too few attempts, no spread) is empty.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "journal/attempt.h"

namespace kvt::results {

// A question of the test as it stands now.
struct TestQuestion {
    int number = 0;     // its line in the test file, from 1
    QByteArray digest;  // journal::LineDigest of its stored line
    QString text;       // the question's text
    std::array<bool, 4> key{};
};

// One attempt as the report lists it.
struct AttemptRow {
    QString candidate;  // the full name, else the login
    QString host;
    QDateTime start;
    std::optional<std::int64_t> minutes;  // from start to end, when it ended
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    QString share;  // as the window showed it; empty unless finished
    journal::AttemptEnding ending = journal::AttemptEnding::Open;
    bool otherVersion = false;
    bool ownerDiffers = false;  // a file of it belongs to someone else
    // One character a question of the test: '1' right, '0' wrong, ' ' not
    // reached; kept only when asked for (the spreadsheet of attempts).
    QByteArray answers;
};

struct QuestionFigures {
    std::int64_t reached = 0;
    std::optional<double> facility;
    std::optional<double> discrimination;
    std::array<std::optional<double>, 4> answerShares;  // of those who reached it
    bool tooEasy = false;
    bool tooHard = false;
    bool poorDiscrimination = false;
    bool negativeDiscrimination = false;
    std::vector<int> unchosenWrongAnswers;  // 1 to 4
};

struct TestFigures {
    std::int64_t finished = 0;
    std::int64_t complete = 0;  // finished attempts of the current version
    std::optional<double> mean;
    std::optional<double> median;
    std::optional<double> standardDeviation;
    std::optional<double> lowest;
    std::optional<double> highest;
    std::optional<double> kr20;
    std::optional<double> measurementError;  // in percent of the test, as the shares
};

// The boundaries of the flags.
inline constexpr double TooEasyAbove = 0.9;
inline constexpr double TooHardBelow = 0.2;
inline constexpr double PoorDiscriminationBelow = 0.2;

// Takes the attempts one at a time and keeps sums per question and one share
// per finished attempt, never the attempts themselves.
class ItemAnalysis {
  public:
    ItemAnalysis(std::vector<TestQuestion> questions, bool keepAnswers);

    void add(const journal::Attempt& attempt);
    // Whether a question the attempt graded is still in the test.
    bool sharesQuestionWith(const journal::Attempt& attempt) const;

    const std::vector<TestQuestion>& questions() const { return questions_; }
    // The attempts in the order of their start.
    std::vector<AttemptRow> rows() const;
    std::int64_t otherVersions() const { return otherVersions_; }
    QuestionFigures question(std::size_t index) const;
    TestFigures test() const;

  private:
    struct Sums {
        std::int64_t reached = 0;
        std::int64_t right = 0;
        std::array<std::int64_t, 4> marked{};
        // Over finished attempts, with T the attempt's score on the matched
        // questions: n, Σx, ΣT, ΣT², ΣxT.
        std::int64_t n = 0, x = 0, t = 0, t2 = 0, xt = 0;
        std::int64_t rightInComplete = 0;
    };
    // The index of the test's question the graded one is, or -1.
    int match(const journal::GradedQuestion& graded, const std::vector<bool>& taken) const;

    std::vector<TestQuestion> questions_;
    bool keepAnswers_;
    std::vector<Sums> sums_;
    std::vector<AttemptRow> rows_;
    std::vector<double> shares_;  // of the finished attempts
    std::int64_t otherVersions_ = 0;
    std::int64_t complete_ = 0;
    std::int64_t completeTotal_ = 0;
    std::int64_t completeTotalSquares_ = 0;
    // Scratch of add(), kept to spare an allocation per attempt.
    std::vector<int> matched_;
    std::vector<bool> taken_;
};

}  // namespace kvt::results
