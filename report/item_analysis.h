// The figures of a teacher's report on the attempts at one test: each
// attempt as a row, each question's item analysis and the test's summary.
//
// Conventions, as classical test theory has them:
// - An attempt's row counts its own graded lines (right, wrong and their
//   share), as its window did. Its closing line is not believed: where its
//   counts or its share differ from those of the lines, the row says so.
// - In the figures, an attempt counts on the questions whose stored line is
//   still in the test (matched by digest), and on nothing else: its share
//   there is its right answers among its matched questions, and an attempt
//   with no question matched has none. An attempt of another version of the
//   test counts on the questions still the same; lines that the test does
//   not hold (another version's, or made up) move no figure shown for it.
// - A flagged attempt (a file of it belongs to someone other than its
//   login, or another file claims its id) is a row and in no figure, unless
//   the flagged are asked to be counted.
// - Facility and the share of each answer: every attempt counted that graded
//   the question, finished or not.
// - Discrimination: the corrected item-total point-biserial (the question's
//   right/wrong against the rest of the candidate's score, that question
//   left out) over the finished attempts that graded it; an attempt cut
//   short has a rest score on fewer questions and would blur it.
// - Mean, median, standard deviation, lowest and highest share: the finished
//   attempts, each with its share on its matched questions.
// - KR-20: the finished attempts of the current version, which graded every
//   question of the test. The standard error of measurement is the standard
//   deviation shown beside it times √(1 − KR-20), so that the two figures
//   printed together agree.
// - KR-20 without a question: over KR-20's attempts, on the other questions,
//   from the sums kept per question (Var(T - x) = Var(T) + Var(x) -
//   2Cov(T, x)). Its 95 % interval is Feldt's: 1 - (1 - KR-20)·F(q; N - 1,
//   (N - 1)(k - 1)) for q = 0.975 and 0.025, N attempts of k questions, as
//   R's psychometric::alpha.CI has it.
// - The upper and lower groups: the finished attempts counted (those the
//   mean is over) ranked by share, the top and the bottom 27 % of them,
//   ⌊0.27·n⌋ each, as Kelley's groups. Ties at a boundary are broken by the
//   order of start: of attempts with the same share the later ranks higher,
//   which is what R's psychometric::discrim does with attempts listed in the
//   order of their start (R's order is stable). A question's facility and
//   answer shares in a group are over the group's attempts that graded it;
//   the index is the upper group's facility less the lower's.
// - An answer's correlation: "marked this answer" against the rest score,
//   over the attempts the discrimination is over.
// - Variances are population variances (divided by N, not N - 1): the report
//   describes this group of candidates, as KR-20's p·q does. KR-20, the
//   KR-20 without a question and the correlations are ratios in which N and
//   N - 1 cancel: they are those of sample variances too.
// - A question's flags need MinimumForFlags attempts: below that one
//   candidate moves its facility by 10 % or more, and the noise of a
//   correlation (about 1/√n) is larger than the flags' thresholds. "Check
//   the key" needs the discrimination below zero by two of those, −2/√n.
// A figure with no meaning (too few attempts, no spread) is empty.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "journal/attempt.h"
#include "journal/packed_attempt.h"

namespace report {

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
    // Of its graded lines; the share in percent, when it finished.
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    std::optional<double> share;
    // The share as the runner's window showed it, when its closing line
    // agrees with the lines; else empty and the share is shown as worked out.
    QString shownShare;
    // What its closing line says, when that is not what its lines say: held
    // apart, as few rows have it.
    struct Closing {
        std::int64_t right = 0;
        std::int64_t wrong = 0;
        QString share;
    };
    std::shared_ptr<const Closing> disagreeingClosing;
    journal::AttemptEnding ending = journal::AttemptEnding::Open;
    bool otherVersion = false;
    bool ownersChecked = true;  // false: a file of it came from a copied folder
    bool counted = true;        // in the figures
    // The owners of its files that are not its login (empty where one could
    // not be told), of the files whose owner means something.
    QStringList foreignOwners;
    QStringList sameIdFiles;  // the names of other files that claim its id
    // Its share on the questions matched to the test, as the figures take it.
    std::optional<double> figureShare;
    // One character a question of the test: '1' right, '0' wrong, ' ' not
    // reached; kept only when asked for (the spreadsheet of attempts).
    QByteArray answers;
    // Whether it is in the upper or the lower group.
    enum class Group : std::int8_t { None, Upper, Lower };
    Group group = Group::None;
    // The mark the teacher's server gave, '5' to '2'; 0 where none was.
    char mark = 0;
};

// A deque, so that a hundred thousand rows grow without being moved whole.
using AttemptRows = std::deque<AttemptRow>;

struct QuestionFigures {
    std::int64_t reached = 0;
    std::int64_t correlated = 0;  // the finished attempts the discrimination is over
    std::optional<double> facility;
    std::optional<double> discrimination;
    std::array<std::optional<double>, 4> answerShares;  // of those who reached it
    bool tooEasy = false;
    bool tooHard = false;
    bool poorDiscrimination = false;
    bool negativeDiscrimination = false;
    std::vector<int> unchosenWrongAnswers;  // 1 to 4
    std::optional<double> kr20WithoutIt;
    // The upper group's facility less the lower group's.
    std::optional<double> groupIndex;
    // Each answer's share in the upper and the lower group, and the
    // correlation of marking it with the rest score.
    std::array<std::optional<double>, 4> upperShares;
    std::array<std::optional<double>, 4> lowerShares;
    std::array<std::optional<double>, 4> answerCorrelations;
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
    std::optional<double> kr20Lower;  // Feldt's 95 % interval
    std::optional<double> kr20Upper;
    std::optional<double> measurementError;  // in percent of the test, as the shares
    std::int64_t groupSize = 0;              // attempts in the upper group, as in the lower
};

// The boundaries of the flags.
inline constexpr double TooEasyAbove = 0.9;
inline constexpr double TooHardBelow = 0.2;
inline constexpr double PoorDiscriminationBelow = 0.2;
inline constexpr std::int64_t MinimumForFlags = 10;
inline constexpr double GroupShare = 0.27;
inline constexpr double IntervalLevel = 0.95;
// "Check the key": a discrimination over n attempts below this, two standard
// errors of a correlation of zero.
double KeyDoubtBelow(std::int64_t n);

// Whether the owner of an attempt's file means something: where the
// candidate's runner wrote it, not in a copy.
using OwnerCheck = std::function<bool(const QString& file)>;

// Takes the attempts one at a time and keeps sums per question and, of each
// finished attempt, its score and one byte a question (for the upper and
// lower groups), never the attempts themselves.
class ItemAnalysis {
  public:
    ItemAnalysis(std::vector<TestQuestion> questions, bool keepAnswers, bool countFlagged = false);

    // Without ownerMeans, the owner of every file means something.
    void add(const journal::Attempt& attempt, const OwnerCheck& ownerMeans = {});
    // Whether a question the attempt graded is still in the test.
    bool sharesQuestionWith(const journal::Attempt& attempt) const;

    const std::vector<TestQuestion>& questions() const { return questions_; }
    // The attempts in the order of their start, each with its group.
    AttemptRows rows() const;
    // The same one at a time, without a copy of them all.
    void forEachRow(const std::function<void(const AttemptRow&)>& visit) const;
    std::size_t attempts() const { return rows_.size(); }
    std::int64_t otherVersions() const { return otherVersions_; }
    std::int64_t flagged() const { return flagged_; }
    bool countsFlagged() const { return countFlagged_; }
    // Attempts with a file whose owner was not checked.
    std::int64_t uncheckedOwners() const { return uncheckedOwners_; }
    // Attempts with a mark, which the report shows in a column of its own.
    std::int64_t withMarks() const { return withMarks_; }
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
        std::int64_t xtInComplete = 0;  // ΣxT over the attempts of KR-20
        // Over finished attempts, of marking each answer (m): Σm, ΣmT, Σmx.
        std::array<std::int64_t, 4> m{}, mt{}, mx{};
    };
    // A finished attempt counted, for the groups.
    struct Ranked {
        std::uint32_t row;  // in rows_
        std::int32_t score;
        std::int32_t matched;
    };
    // Of a group, per question: those who graded it, got it right, marked
    // each answer.
    struct GroupCounts {
        std::int64_t reached = 0;
        std::int64_t right = 0;
        std::array<std::int64_t, 4> marked{};
    };
    struct Groups {
        std::int64_t size = 0;
        std::vector<GroupCounts> upper, lower;
        std::vector<AttemptRow::Group> rowGroups;  // by rows_
        std::vector<std::uint32_t> byStart;        // rows_ in the order of start
    };
    const Groups& groups() const;
    // N² times the questions' variances summed, over the attempts of KR-20.
    std::int64_t questionSpreads() const;
    std::optional<double> kr20WithoutQuestion(std::size_t index) const;
    void countGroup(std::size_t attempt, std::vector<GroupCounts>& counts) const;
    // The index of the test's question the graded one is, or -1.
    int match(const journal::GradedQuestion& graded, const std::vector<bool>& taken) const;

    // Records of a few bytes each, in blocks of about 64 KB, so that growing
    // never copies them all.
    class Records {
      public:
        explicit Records(std::size_t bytes);
        std::uint8_t* add(std::uint8_t fill);
        const std::uint8_t* operator[](std::size_t record) const;

      private:
        std::size_t bytes_;
        std::size_t perBlock_;
        std::vector<std::vector<std::uint8_t>> blocks_;
    };
    // A row as kept, in the room its figures need: what forEachRow makes an
    // AttemptRow of again (the shares are worked out as add() would).
    struct KeptRow {
        // What few rows have.
        struct Rare {
            std::shared_ptr<const AttemptRow::Closing> disagreeingClosing;
            QStringList foreignOwners;
            QStringList sameIdFiles;
        };
        QString candidate;
        // In repeated_, as few hosts and shares recur across many rows.
        std::uint32_t host = 0;
        std::uint32_t shownShare = 0;
        journal::PackedTime start;
        std::shared_ptr<const Rare> rare;
        std::int64_t minutes = 0;
        std::int32_t right = 0;
        std::int32_t wrong = 0;
        std::int32_t score = 0;    // on the matched questions, as the figures take it
        std::int32_t matched = 0;  // the questions matched, when it is in the figures
        journal::AttemptEnding ending = journal::AttemptEnding::Open;
        bool hasMinutes = false;
        bool otherVersion = false;
        bool ownersChecked = true;
        bool counted = true;
        char mark = 0;  // as AttemptRow's
    };
    AttemptRow RowOf(std::size_t at) const;

    std::vector<TestQuestion> questions_;
    bool keepAnswers_;
    bool countFlagged_;
    std::vector<Sums> sums_;
    std::deque<KeptRow> rows_;
    std::vector<double> shares_;  // of the finished attempts
    std::vector<Ranked> ranked_;  // the same attempts
    // Of each of them, a byte a question: Graded, Right and the marks' bits;
    // of every row where the answers are kept (AttemptRow::answers).
    Records marks_;
    mutable std::optional<Groups> groups_;  // worked out when first asked for
    std::int64_t otherVersions_ = 0;
    std::int64_t flagged_ = 0;
    std::int64_t uncheckedOwners_ = 0;
    std::int64_t withMarks_ = 0;
    std::int64_t complete_ = 0;
    std::int64_t completeTotal_ = 0;
    std::int64_t completeTotalSquares_ = 0;
    // The same text as one given before, for the names, hosts and shares
    // that repeat across a hundred thousand rows; forgotten past a few
    // thousand, so that texts that never repeat cost nothing more.
    QString shared(const QString& text);
    QSet<QString> texts_;
    // The hosts and shares of the rows, each held once, "" first.
    std::uint32_t repeated(const QString& text);
    std::vector<QString> repeated_{QString()};
    QHash<QString, std::uint32_t> repeatedNumbers_{{QString(), 0}};
    // Scratch of add(), kept to spare an allocation per attempt.
    std::vector<int> matched_;
    std::vector<bool> taken_;
};

}  // namespace report
