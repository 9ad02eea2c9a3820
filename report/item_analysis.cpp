/*
 * Turns attempts, one at a time, into the figures of an item analysis: how hard and how
 * discriminating the questions are, and how reliable the whole test is. add() matches an attempt's
 * questions to the test's by digest, then feeds integer sums, a packed row and a byte record of
 * the answers. Those stores are shared by the const methods, which work out figures and full rows
 * on demand without going back to the attempts. The ranking into upper and lower groups is built
 * on first use and dropped by the next add(), so references into it do not outlive that call.
 */
#include "report/item_analysis.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "report/f_distribution.h"
#include "report/text_start.h"

namespace report {

namespace {

// The correlation of two variables from their sums over n cases; empty when
// either does not vary. Integer sums keep the numerators exact.
std::optional<double> Correlation(std::int64_t n, std::int64_t sumA, std::int64_t sumASquares,
                                  std::int64_t sumB, std::int64_t sumBSquares, std::int64_t sumAB) {
    if (n < 2) return std::nullopt;
    // This is n² times the variance. Four cases with two ones give 4·2 - 2·2 = 4, which is 16
    // times 0.25. The n² cancels in the quotient below.
    const double spreadA = double(n * sumASquares - sumA * sumA);
    const double spreadB = double(n * sumBSquares - sumB * sumB);
    if (spreadA <= 0 || spreadB <= 0) return std::nullopt;
    return double(n * sumAB - sumA * sumB) / std::sqrt(spreadA * spreadB);
}

// KR-20 of k questions from N² times the variances: the questions' summed
// and the total score's.
std::optional<double> Kr20(std::int64_t k, std::int64_t questionSpreads, std::int64_t totalSpread) {
    // One question would divide by zero in k - 1, and equal total scores would divide by zero in
    // the ratio.
    if (k < 2 || totalSpread <= 0) return std::nullopt;
    // Two people scoring 2 and 0 on two questions give question spreads 1 + 1 = 2 and a total
    // spread of 2·4 - 2·2 = 4, so 2/1 · (1 - 2/4) = 1.
    return double(k) / double(k - 1) * (1 - double(questionSpreads) / double(totalSpread));
}

// The bits of a question's byte in the record of a finished attempt; the
// low four are the answers marked.
constexpr std::uint8_t Graded = 0x80;
// Graded tells a wrong answer with nothing marked (0x80) from a question the attempt did not
// contain (0).
constexpr std::uint8_t Right = 0x10;

// Takes its own copy because nth_element reorders the values.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    // nth_element leaves nothing larger before the middle, so the lower of the two middle values
    // is the largest there. For 40, 10, 30, 20 the upper is 30, the lower 20 and the median 25.
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

// A row keeps its texts on one line and short, whatever a file holds: a
// name of 64 KB would widen every row of the report.
constexpr int LongestName = 60;
constexpr int LongestHost = 40;
constexpr int LongestShare = 12;
constexpr int LongestFileName = 80;

// The runner's share is cut to five characters ("66,66%"), so it may fall
// short of the true one by less than 0.01; its decimal separator is the
// system's.
bool ShareAgrees(QString shown, std::int64_t right, std::int64_t wrong) {
    // Without graded answers there is no share to compare, and the division below would be by
    // zero.
    if (right + wrong == 0) return true;
    if (shown.endsWith(u'%')) shown.chop(1);
    bool number = false;
    const double value = shown.replace(u',', u'.').toDouble(&number);
    const double share = 100.0 * double(right) / double(right + wrong);
    // For 2 right and 1 wrong the share is 66.666…: "66,66%" is short by 0.0067 and agrees,
    // "66,67%" lies above it and does not. The 1e-9 allows for rounding in doubles. Text that is
    // no number disagrees.
    return number && value <= share + 1e-9 && share - value < 0.01;
}

// Fills in who may have written the attempt's files, and whether that was
// looked at.
void CheckOwners(const journal::Attempt& attempt, const OwnerCheck& ownerMeans, AttemptRow& row) {
    // Files and owners are paired by position, so the walk ends with the shorter list.
    for (qsizetype at = 0; at < attempt.files.size() && at < attempt.fileOwners.size(); ++at) {
        // An empty ownerMeans accepts all owners as they are. Where it returns false, the owner is
        // not compared and the row is marked as unchecked.
        if (ownerMeans && !ownerMeans(attempt.files[at])) {
            row.ownersChecked = false;
            continue;
        }
        const QString& owner = attempt.fileOwners[at];
        // The whole name is compared with the login before it is cut. Duplicates are then dropped
        // by the cut form, which is what the row shows.
        if (owner == attempt.candidate.login) continue;
        const QString shown = TextStart(owner, LongestHost);
        if (!row.foreignOwners.contains(shown)) row.foreignOwners.append(shown);
    }
}

}  // namespace

// About two standard errors below zero for a correlation over n cases: -0.2 for n = 100. Without
// cases it is -1, the least a correlation can be.
double KeyDoubtBelow(std::int64_t n) { return n > 0 ? -2 / std::sqrt(double(n)) : -1; }

// sums_ and marks_ take their size from questions_, since the parameter has been moved from by
// then. questions_ must therefore be declared before them in the class.
ItemAnalysis::ItemAnalysis(std::vector<TestQuestion> questions, bool keepAnswers, bool countFlagged)
    : questions_(std::move(questions)),
      keepAnswers_(keepAnswers),
      countFlagged_(countFlagged),
      sums_(questions_.size()),
      marks_(questions_.size()) {}

// Fits as many records as go into 64 KB, and at least one. 50 bytes a record give 1310 to a block;
// the inner max keeps a test without questions from dividing by zero.
ItemAnalysis::Records::Records(std::size_t bytes)
    : bytes_(bytes), perBlock_(std::max<std::size_t>(1, 65536 / std::max<std::size_t>(1, bytes))) {}

// Appends one record filled with the given byte and returns its start for the caller to write to.
// A block is reserved whole when opened, so growing it does not move the records already in it.
std::uint8_t* ItemAnalysis::Records::add(std::uint8_t fill) {
    if (blocks_.empty() || blocks_.back().size() == perBlock_ * bytes_) {
        blocks_.emplace_back().reserve(perBlock_ * bytes_);
    }
    std::vector<std::uint8_t>& block = blocks_.back();
    block.resize(block.size() + bytes_, fill);
    return block.data() + block.size() - bytes_;
}

const std::uint8_t* ItemAnalysis::Records::operator[](std::size_t record) const {
    // Records are numbered in the order they were added. With 50 bytes and 1310 to a block, record
    // 1311 is in block 1 at offset 50.
    return blocks_[record / perBlock_].data() + record % perBlock_ * bytes_;
}

// Returns the index of the question, or -1. taken needs one entry for each question of the test;
// the caller marks the index it gets, so that two equal lines match two different questions.
int ItemAnalysis::match(const journal::GradedQuestion& graded,
                        const std::vector<bool>& taken) const {
    // The same line in its place first; a question moved elsewhere, or one
    // of two equal lines, by its digest alone.
    const std::int64_t place = graded.line - 1;
    if (place >= 0 && place < std::int64_t(questions_.size()) &&
        questions_[std::size_t(place)].digest == graded.digest && !taken[std::size_t(place)]) {
        return int(place);
    }
    for (std::size_t index = 0; index < questions_.size(); ++index) {
        if (!taken[index] && questions_[index].digest == graded.digest) return int(index);
    }
    return -1;
}

// Nothing is marked as taken, so one question with a known digest is enough, wherever it stands.
// No state is changed.
bool ItemAnalysis::sharesQuestionWith(const journal::Attempt& attempt) const {
    const std::vector<bool> none(questions_.size(), false);
    return std::any_of(
        attempt.questions.begin(), attempt.questions.end(),
        [&](const journal::GradedQuestion& graded) { return match(graded, none) >= 0; });
}

// Gives a text its index in repeated_, adding it when new. Kept rows hold these numbers, so
// entries must not be removed or reordered.
std::uint32_t ItemAnalysis::repeated(const QString& text) {
    if (const auto found = repeatedNumbers_.constFind(text); found != repeatedNumbers_.constEnd()) {
        return *found;
    }
    const auto number = std::uint32_t(repeated_.size());
    repeated_.push_back(text);
    repeatedNumbers_.insert(text, number);
    return number;
}

// Returns the copy already in the set when there is an equal one, so that rows with the same name
// share one buffer.
QString ItemAnalysis::shared(const QString& text) {
    constexpr qsizetype MostTexts = 4096;
    // Clearing bounds the set. Strings handed out before stay valid, as QString counts its
    // references; later equal texts merely start a new copy.
    if (texts_.size() >= MostTexts) texts_.clear();
    return *texts_.insert(text);
}

// Works in order: match the questions, build the row, update the sums and the answer record, then
// pack the row. An attempt that is not counted still gets its row, but leaves the sums and the
// ranking alone.
void ItemAnalysis::add(const journal::Attempt& attempt, const OwnerCheck& ownerMeans) {
    const bool finished = attempt.ending == journal::AttemptEnding::Finished;
    // matched_ and taken_ are working space kept between calls, so both are reset here.
    matched_.clear();
    taken_.assign(questions_.size(), false);
    // An unfinished attempt may hold fewer questions than the test, so the number is compared for
    // finished ones only.
    bool sameVersion = !finished || attempt.questions.size() == questions_.size();
    std::int64_t score = 0;
    std::int64_t matchedCount = 0;
    for (const journal::GradedQuestion& graded : attempt.questions) {
        const int index = match(graded, taken_);
        // Unmatched questions get an entry too, so that matched_ stays parallel to
        // attempt.questions for the second pass.
        matched_.push_back(index);
        if (index < 0) {
            sameVersion = false;
            continue;
        }
        taken_[std::size_t(index)] = true;
        ++matchedCount;
        // A question found at another line still counts towards the score, but makes the attempt
        // one of another version.
        if (questions_[std::size_t(index)].number != graded.line) sameVersion = false;
        if (graded.right) ++score;
    }

    AttemptRow row;
    row.candidate = shared(TextStart(
        attempt.candidate.fullName.isEmpty() ? attempt.candidate.login : attempt.candidate.fullName,
        LongestName));
    row.host = TextStart(attempt.candidate.host, LongestHost);
    row.start = attempt.start;
    if (attempt.ending != journal::AttemptEnding::Open && attempt.end.isValid() &&
        attempt.start.isValid()) {
        // Whole minutes, with the rest dropped: 119 seconds give 1.
        row.minutes = attempt.start.secsTo(attempt.end) / 60;
    }
    row.ending = attempt.ending;
    row.otherVersion = !sameVersion;
    for (const journal::GradedQuestion& graded : attempt.questions) {
        // Counts all graded questions, while score counts only those matched to the test. The two
        // differ for another version.
        ++(graded.right ? row.right : row.wrong);
    }
    if (finished && row.right + row.wrong > 0) {
        row.share = 100.0 * double(row.right) / double(row.right + row.wrong);
    }
    // The closing record is checked against the recount. If the counts or the share differ, what
    // it said is kept apart and shownShare stays empty.
    if (finished && (attempt.right != row.right || attempt.wrong != row.wrong ||
                     !ShareAgrees(attempt.share, row.right, row.wrong))) {
        row.disagreeingClosing = std::make_shared<const AttemptRow::Closing>(AttemptRow::Closing{
            attempt.right, attempt.wrong, TextStart(attempt.share, LongestShare)});
    } else if (finished && row.share) {
        row.shownShare = TextStart(attempt.share, LongestShare);
    }
    CheckOwners(attempt, ownerMeans, row);
    for (const QString& file : attempt.sameIdFiles) {
        row.sameIdFiles.append(TextStart(QFileInfo(file).fileName(), LongestFileName));
    }
    // An owner that could not be checked does not flag the attempt by itself.
    const bool flagged = !row.foreignOwners.isEmpty() || !row.sameIdFiles.isEmpty();
    row.counted = !flagged || countFlagged_;
    if (!sameVersion) ++otherVersions_;
    if (flagged) ++flagged_;
    if (!row.ownersChecked) ++uncheckedOwners_;
    if (!attempt.mark.isEmpty()) {
        row.mark = attempt.mark.front().toLatin1();  // the journal took only "5" to "2"
        ++withMarks_;
    }

    // Complete attempts hold each question of the test in its place, as KR-20 needs. Ranked ones
    // may be of another version, because they are compared by their share of the matched
    // questions.
    const bool complete = finished && sameVersion && row.counted;
    const bool ranked = finished && row.counted && matchedCount > 0;
    // Every row's where its answers are kept, else the ranked ones'.
    std::uint8_t* const record = keepAnswers_ || ranked ? marks_.add(0) : nullptr;
    for (std::size_t at = 0; at < attempt.questions.size(); ++at) {
        if (matched_[at] < 0) continue;
        const journal::GradedQuestion& graded = attempt.questions[at];
        const std::int64_t x = graded.right ? 1 : 0;
        std::uint8_t marked = 0;
        for (const QChar digit : graded.marks) {
            // Digits 1 to 4 become bits 0 to 3, so "13" gives 0101; other characters are passed
            // over. A right answer with these marks is stored as 0x95.
            const int answer = digit.unicode() - u'1';
            if (answer >= 0 && answer < 4) marked |= std::uint8_t(1u << answer);
        }
        if (record) record[matched_[at]] = Graded | (x ? Right : 0) | marked;
        // The record above is written even for an attempt not counted, since its row may show the
        // answers. The sums must not see it.
        if (!row.counted) continue;
        Sums& sums = sums_[std::size_t(matched_[at])];
        ++sums.reached;
        sums.right += x;
        for (std::size_t answer = 0; answer < 4; ++answer) {
            if (marked & (1u << answer)) ++sums.marked[answer];
        }
        // reached and right above include unfinished attempts. Correlations need a final score, so
        // these sums have their own n.
        if (finished) {
            ++sums.n;
            sums.x += x;
            // The score is summed per question because the attempts that hold a question can
            // differ from one question to the next.
            sums.t += score;
            sums.t2 += score * score;
            sums.xt += x * score;
            for (std::size_t answer = 0; answer < 4; ++answer) {
                if (!(marked & (1u << answer))) continue;
                ++sums.m[answer];
                sums.mt[answer] += score;
                sums.mx[answer] += x;
            }
        }
        // KR-20 needs all its variances over the same people, hence sums separate from those
        // above.
        if (complete) {
            sums.rightInComplete += x;
            sums.xtInComplete += x * score;
        }
    }
    if (complete) {
        ++complete_;
        completeTotal_ += score;
        completeTotalSquares_ += score * score;
    }
    // The values follow the order of KeptRow's fields. The null pointer and the plain 0 stand for
    // rare and matched, which are filled in below.
    KeptRow kept{std::move(row.candidate),
                 repeated(row.host),
                 repeated(row.shownShare),
                 journal::PackedTime::Of(row.start),
                 nullptr,
                 row.minutes.value_or(0),
                 std::int32_t(row.right),
                 std::int32_t(row.wrong),
                 std::int32_t(score),
                 0,
                 row.ending,
                 row.minutes.has_value(),
                 row.otherVersion,
                 row.ownersChecked,
                 row.counted,
                 row.mark};
    // An ordinary row carries only a null pointer for these.
    if (row.disagreeingClosing || !row.foreignOwners.isEmpty() || !row.sameIdFiles.isEmpty()) {
        kept.rare = std::make_shared<const KeptRow::Rare>(
            KeptRow::Rare{std::move(row.disagreeingClosing), std::move(row.foreignOwners),
                          std::move(row.sameIdFiles)});
    }
    if (ranked) {
        kept.matched = std::int32_t(matchedCount);
        shares_.push_back(100.0 * double(score) / double(matchedCount));
        // Must run before the row is appended, since rows_.size() is its coming index. When
        // answers are not kept, the entry's position here is also its record's number in marks_,
        // as both are added under the same condition.
        ranked_.push_back(
            {std::uint32_t(rows_.size()), std::int32_t(score), std::int32_t(matchedCount)});
    }
    // The cached order and groups do not include the new row.
    groups_.reset();
    rows_.push_back(std::move(kept));
}

// Rebuilds the full row from the packed one, except for its group, which forEachRow() sets.
AttemptRow ItemAnalysis::RowOf(std::size_t at) const {
    const KeptRow& kept = rows_[at];
    AttemptRow row;
    // Copies share their texts with the kept ones.
    row.candidate = kept.candidate;
    row.host = repeated_[kept.host];
    row.start = kept.start.time();
    // hasMinutes tells an attempt of 0 minutes from one without a known duration.
    if (kept.hasMinutes) row.minutes = kept.minutes;
    row.right = kept.right;
    row.wrong = kept.wrong;
    // Worked out as add() worked them out before keeping the row.
    if (kept.ending == journal::AttemptEnding::Finished && row.right + row.wrong > 0) {
        row.share = 100.0 * double(row.right) / double(row.right + row.wrong);
    }
    row.shownShare = repeated_[kept.shownShare];
    if (kept.rare) {
        row.disagreeingClosing = kept.rare->disagreeingClosing;
        row.foreignOwners = kept.rare->foreignOwners;
        row.sameIdFiles = kept.rare->sameIdFiles;
    }
    row.ending = kept.ending;
    row.mark = kept.mark;
    row.otherVersion = kept.otherVersion;
    row.ownersChecked = kept.ownersChecked;
    row.counted = kept.counted;
    // matched stays 0 for a row that was not ranked, and figureShare is then left empty.
    if (kept.matched > 0) row.figureShare = 100.0 * double(kept.score) / double(kept.matched);
    if (keepAnswers_) {
        // The row's index serves as the record's number only because keepAnswers_ makes add()
        // write a record for each row.
        const std::uint8_t* const marks = marks_[at];
        // A space remains where the attempt did not have the question: right, absent, wrong reads
        // "1 0".
        row.answers = QByteArray(qsizetype(questions_.size()), ' ');
        for (std::size_t index = 0; index < questions_.size(); ++index) {
            if (marks[index] & Graded)
                row.answers[qsizetype(index)] = marks[index] & Right ? '1' : '0';
        }
    }
    return row;
}

AttemptRows ItemAnalysis::rows() const {
    AttemptRows rows;
    forEachRow([&](const AttemptRow& row) { rows.push_back(row); });
    return rows;
}

// Visits the rows in order of start, building one at a time. visit must not call add(), which
// would discard the order being walked.
void ItemAnalysis::forEachRow(const std::function<void(const AttemptRow&)>& visit) const {
    const Groups& ranks = groups();
    for (const std::uint32_t at : ranks.byStart) {
        AttemptRow row = RowOf(at);
        row.group = ranks.rowGroups[at];
        visit(row);
    }
}

void ItemAnalysis::countGroup(std::size_t attempt, std::vector<GroupCounts>& counts) const {
    // attempt is an index into ranked_. Records are numbered by row when answers are kept, and by
    // ranked attempt otherwise.
    const std::uint8_t* const marks = marks_[keepAnswers_ ? ranked_[attempt].row : attempt];
    for (std::size_t index = 0; index < questions_.size(); ++index) {
        const std::uint8_t bits = marks[index];
        if (!(bits & Graded)) continue;
        GroupCounts& group = counts[index];
        ++group.reached;
        if (bits & Right) ++group.right;
        for (std::size_t answer = 0; answer < 4; ++answer)
            group.marked[answer] += (bits >> answer) & 1;
    }
}

// Although const, the first call after an add() writes groups_; later calls return the same
// object.
const ItemAnalysis::Groups& ItemAnalysis::groups() const {
    if (groups_) return *groups_;
    Groups groups;
    // Each row's place in the order of start, as rows() lists them.
    std::vector<std::uint32_t>& byStart = groups.byStart;
    byStart.resize(rows_.size());
    std::iota(byStart.begin(), byStart.end(), 0u);
    // Stable, so rows with equal starts keep the order in which they were added.
    std::stable_sort(byStart.begin(), byStart.end(), [&](std::uint32_t a, std::uint32_t b) {
        return rows_[a].start < rows_[b].start;
    });
    std::vector<std::uint32_t> place(rows_.size());
    // The inverse of byStart: for 2, 0, 1 the places of rows 0, 1, 2 are 1, 2, 0.
    for (std::uint32_t at = 0; at < byStart.size(); ++at) place[byStart[at]] = at;
    // By share (compared as fractions, exactly), then by start.
    std::vector<std::size_t> order(ranked_.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Ranked& first = ranked_[a];
        const Ranked& second = ranked_[b];
        // 6 of 8 against 7 of 10 compares 6·10 = 60 with 7·8 = 56, so the first ranks higher. Both
        // matched counts are above zero, which keeps the cross products in the order of the
        // shares.
        const std::int64_t left = std::int64_t(first.score) * second.matched;
        const std::int64_t right = std::int64_t(second.score) * first.matched;
        if (left != right) return left < right;
        // Places are unique, so no two attempts tie and the plain sort has one possible result.
        return place[first.row] < place[second.row];
    });
    // ⌊0.27·n⌋ in doubles, as R's as.integer(n * 0.27).
    groups.size = std::int64_t(double(ranked_.size()) * GroupShare);
    groups.upper.resize(questions_.size());
    groups.lower.resize(questions_.size());
    groups.rowGroups.assign(rows_.size(), AttemptRow::Group::None);
    for (std::size_t at = 0; at < std::size_t(groups.size); ++at) {
        const std::size_t low = order[at];
        // Counts from the top end while low counts from the bottom. Ten ranked attempts give
        // groups of two: positions 0 and 1 below, 9 and 8 above.
        const std::size_t high = order[order.size() - 1 - at];
        countGroup(low, groups.lower);
        countGroup(high, groups.upper);
        groups.rowGroups[ranked_[low].row] = AttemptRow::Group::Lower;
        groups.rowGroups[ranked_[high].row] = AttemptRow::Group::Upper;
    }
    groups_ = std::move(groups);
    return *groups_;
}

std::int64_t ItemAnalysis::questionSpreads() const {
    std::int64_t spreads = 0;
    for (const Sums& sums : sums_) {
        // N² times p(1 - p) in integers: 4 right among 10 people give 40 - 16 = 24, which is 100 ·
        // 0.4 · 0.6.
        spreads += complete_ * sums.rightInComplete - sums.rightInComplete * sums.rightInComplete;
    }
    return spreads;
}

// Derives the figure from the sums alone, without a second pass over the attempts.
std::optional<double> ItemAnalysis::kr20WithoutQuestion(std::size_t index) const {
    const std::int64_t k = std::int64_t(questions_.size());
    const std::int64_t people = complete_;
    // Two questions must remain after one is left out.
    if (k < 3 || people < 2) return std::nullopt;
    const Sums& left = sums_[index];
    const std::int64_t itsSpread =
        people * left.rightInComplete - left.rightInComplete * left.rightInComplete;
    const std::int64_t covariance =
        people * left.xtInComplete - left.rightInComplete * completeTotal_;
    const std::int64_t totalSpread =
        people * completeTotalSquares_ - completeTotal_ * completeTotal_;
    // The variance of T - x is Var(T) + Var(x) - 2·Cov(T, x), all three here multiplied by N².
    return Kr20(k - 1, questionSpreads() - itsSpread, totalSpread + itsSpread - 2 * covariance);
}

QuestionFigures ItemAnalysis::question(std::size_t index) const {
    const Sums& sums = sums_[index];
    QuestionFigures figures;
    figures.reached = sums.reached;
    figures.correlated = sums.n;
    // Flags need enough attempts behind them; the figures themselves are given from the first.
    const bool enough = sums.reached >= MinimumForFlags;
    if (sums.reached > 0) {
        figures.facility = double(sums.right) / double(sums.reached);
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // Several answers may be marked in one question, so the four shares can add up to more
            // than 1.
            figures.answerShares[answer] = double(sums.marked[answer]) / double(sums.reached);
            if (enough && !questions_[index].key[answer] && sums.marked[answer] == 0) {
                figures.unchosenWrongAnswers.push_back(int(answer) + 1);
            }
        }
        figures.tooEasy = enough && *figures.facility > TooEasyAbove;
        figures.tooHard = enough && *figures.facility < TooHardBelow;
    }
    // The rest score R = T - x; with x² = x: ΣR = ΣT - Σx, ΣR² = ΣT² - 2ΣxT + Σx,
    // ΣxR = ΣxT - Σx.
    figures.discrimination = Correlation(sums.n, sums.x, sums.x, sums.t - sums.x,
                                         sums.t2 - 2 * sums.xt + sums.x, sums.xt - sums.x);
    if (figures.discrimination && sums.n >= MinimumForFlags) {
        figures.negativeDiscrimination = *figures.discrimination < KeyDoubtBelow(sums.n);
        // The two flags exclude each other: a value low enough to be flagged as negative is not
        // flagged as poor too.
        figures.poorDiscrimination =
            !figures.negativeDiscrimination && *figures.discrimination < PoorDiscriminationBelow;
    }
    // Correlates marking an answer with the same rest score R. The sum of products is ΣmT - Σmx,
    // as R leaves out this question's own point.
    for (std::size_t answer = 0; answer < 4; ++answer) {
        figures.answerCorrelations[answer] =
            Correlation(sums.n, sums.m[answer], sums.m[answer], sums.t - sums.x,
                        sums.t2 - 2 * sums.xt + sums.x, sums.mt[answer] - sums.mx[answer]);
    }
    figures.kr20WithoutIt = kr20WithoutQuestion(index);
    const Groups& ranks = groups();
    const GroupCounts& upper = ranks.upper[index];
    const GroupCounts& lower = ranks.lower[index];
    for (std::size_t answer = 0; answer < 4; ++answer) {
        // An attempt of another version may lack this question, so a group can be empty for it.
        // Its shares then stay unset rather than zero.
        if (upper.reached > 0) {
            figures.upperShares[answer] = double(upper.marked[answer]) / double(upper.reached);
        }
        if (lower.reached > 0) {
            figures.lowerShares[answer] = double(lower.marked[answer]) / double(lower.reached);
        }
    }
    if (upper.reached > 0 && lower.reached > 0) {
        // 9 of 10 right in the upper group and 4 of 10 in the lower give 0.5.
        figures.groupIndex = double(upper.right) / double(upper.reached) -
                             double(lower.right) / double(lower.reached);
    }
    return figures;
}

// The mean, median and spread cover all ranked attempts, whereas KR-20 covers only the complete
// ones.
TestFigures ItemAnalysis::test() const {
    TestFigures figures;
    const std::size_t n = shares_.size();
    figures.finished = std::int64_t(n);
    figures.complete = complete_;
    if (n > 0) {
        double sum = 0;
        for (const double share : shares_) sum += share;
        const double mean = sum / double(n);
        figures.mean = mean;
        figures.median = Median(shares_);
        figures.lowest = *std::min_element(shares_.begin(), shares_.end());
        figures.highest = *std::max_element(shares_.begin(), shares_.end());
        if (n >= 2) {
            double squares = 0;
            for (const double share : shares_) squares += (share - mean) * (share - mean);
            // Divides by n, not n - 1, as the variances in KR-20 do.
            figures.standardDeviation = std::sqrt(squares / double(n));
        }
    }
    const std::int64_t k = std::int64_t(questions_.size());
    const std::int64_t people = complete_;
    // Set before the early returns, so the group size is given even when KR-20 is not.
    figures.groupSize = groups().size;
    if (people < 2) return figures;
    figures.kr20 = Kr20(k, questionSpreads(),
                        people * completeTotalSquares_ - completeTotal_ * completeTotal_);
    if (!figures.kr20) return figures;
    const double kr20 = *figures.kr20;
    // KR-20 is at most 1; below zero the error exceeds the spread.
    if (figures.standardDeviation) {
        // A deviation of 12 points with a KR-20 of 0.84 gives 12 · √0.16 = 4.8 points.
        figures.measurementError = *figures.standardDeviation * std::sqrt(1 - kr20);
    }
    // Both degrees of freedom are positive here: there are at least two people, and a KR-20 exists
    // only for two or more questions.
    const double across = double(people - 1);
    const double within = across * double(k - 1);
    const double tail = (1 - IntervalLevel) / 2;
    // The higher quantile belongs to the lower limit, because it enlarges the error share 1 -
    // KR-20 that is taken from 1.
    figures.kr20Lower = 1 - (1 - kr20) * FQuantile(1 - tail, across, within);
    figures.kr20Upper = 1 - (1 - kr20) * FQuantile(tail, across, within);
    return figures;
}

}  // namespace report
