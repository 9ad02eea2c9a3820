// What the hall's tables show, composed from the test and the analysis of
// its attempts: the captions of their columns, each cell's text and what
// sorting by it compares.
#pragma once

#include <vector>

#include "banks/bank.h"
#include "hall/hall_view.h"
#include "report/item_analysis.h"

namespace hall {

// Number, the start of the text, one answer or several, the key.
Table QuestionsTable(const std::vector<report::TestQuestion>& questions,
                     const std::vector<banks::BankQuestion>& whole);

// Candidate, computer, start, progress, right, wrong, share, the mark (when
// some attempt has one), state, owner, notes: a row an attempt, in the order
// ItemAnalysis::rows gives them.
Table AttemptsTable(const report::ItemAnalysis& analysis);

// Each question's figures: reached, facility, discrimination and the index of
// the upper and lower 27 % as bars, KR-20 without the question, the share of
// each answer with the key's marked by "+", the flags.
Table AnalysisTable(const report::ItemAnalysis& analysis);

// The question whole, its answers with the key marked, each one's share over
// all, in the upper and the lower group and its correlation with the rest
// score; its figures.
QString QuestionText(const report::ItemAnalysis& analysis, const banks::BankQuestion& question,
                     std::size_t index);

// The shares of the attempts in the figures, in ten bands of 10%.
std::vector<HistogramBar> SharesHistogram(const report::ItemAnalysis& analysis);

// All that the window shows of one analysis, composed where it was read, so
// that the window's thread only puts it on screen.
struct AnalysisShown {
    Table attempts;
    Table analysis;
    std::vector<std::pair<QString, QString>> figures;  // of the whole test
    QStringList notes;                                 // on what they are over
    std::vector<HistogramBar> histogram;
};
AnalysisShown ComposeAnalysis(const report::ItemAnalysis& analysis);

// "1, 3", the digits of the key.
QString KeyText(const std::array<bool, 4>& key);

}  // namespace hall
