// The texts that every form of the results report shows alike: numbers in
// Russian notation, a dash for a figure with no meaning, the endings of
// attempts and the flags of questions.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "report/item_analysis.h"
#include "report/text_start.h"

namespace report {

// What stands for a figure that has no meaning.
inline constexpr char16_t NoFigure[] = u"—";

// "0,83" with `digits` after the comma, or the dash.
QString Decimal(std::optional<double> value, int digits);
// "70,0%" for 70.0, or the dash.
QString Percent(std::optional<double> value, int digits = 1);
// The share of those who reached a question ("0.5" as "50%"), or the dash.
QString ShareOfReached(std::optional<double> share);

QString EndingText(journal::AttemptEnding ending);
// "2026-12-24 10:15" in the attempt's own time zone.
QString StartText(const QDateTime& start);
// The share of a row's lines, or the dash.
QString ShareText(const AttemptRow& row);
// The caption of the column of marks, shown only when an attempt has one.
QString MarkHeading();
// The mark of a row, or the dash.
QString MarkText(const AttemptRow& row);
// The warnings of a row: another version, a file of someone else, an id
// another file claims, a closing line its lines do not bear out.
QStringList RowNotes(const AttemptRow& row);
// What the report says of the attempts as a whole: those left out of the
// figures, those whose owners were not checked.
QStringList AttemptRemarks(const ItemAnalysis& analysis);
// When a question is flagged, and why only then.
QString FlagsCondition();
// The flags of a question, in Russian.
QStringList QuestionFlags(const QuestionFigures& figures);
// "0,71–0,79", or the dash.
QString IntervalText(std::optional<double> lower, std::optional<double> upper, int digits);
// What the table of the upper and lower groups shows, and of how many
// attempts each group is.
QString GroupsHeading(const TestFigures& figures);
// An answer's share in the upper and in the lower group, "96%/10%".
QString GroupSharesText(const QuestionFigures& figures, std::size_t answer);
// The group of an attempt for the spreadsheet: "верхняя", "нижняя" or none.
QString GroupText(AttemptRow::Group group);
// The figures of the test as a whole, each after its name.
std::vector<std::pair<QString, QString>> SummaryLines(const TestFigures& figures);
// What the figures of the test are over, and a KR-20 below zero.
QStringList SummaryNotes(const TestFigures& figures);

// The line on standard error for a file whose attempt's id another file
// claims.
QString SameIdText(const QString& file, const QString& id, const QStringList& others);

}  // namespace report
