/*
 * Writes the results report as plain text: a heading with the attempt counts, then tables of
 * attempts, questions and groups, then the summary. Each table function turns figures of the
 * analysis into rows of finished strings and hands them to WriteAligned, which alone knows about
 * widths and padding. The attempts are streamed through a callback that is run twice, while the
 * smaller tables are collected in a vector first. In each table the headings, the cells and the
 * alignment flags are parallel lists, so a column added to one must be added at the same place in
 * the others.
 */
#include "report/text_report.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace report {

namespace {

// Columns padded to their widest cell, two spaces apart; numbers to the
// right. The last column is not padded, so that no line ends in spaces. Each
// row is made twice, for the widths and for the line, so that a table of a
// hundred thousand attempts is never held whole.
using RowVisit = std::function<void(const QStringList&)>;
// The eachRow callback is called twice and must give the same rows both times: a cell that is
// wider in the second pass is not cut but pushes the rest of its line out of line. No row may have
// more cells than rightAligned has flags, since the flags and the widths are indexed by column.
void WriteAligned(const std::vector<bool>& rightAligned,
                  const std::function<void(const RowVisit&)>& eachRow, QTextStream& out) {
    std::vector<qsizetype> widths(rightAligned.size(), 0);
    eachRow([&](const QStringList& row) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], row[column].size());
        }
    });
    eachRow([&](const QStringList& row) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const qsizetype width = widths[std::size_t(column)];
            // The gap is added before an empty last cell too; the trimming after the loop takes it
            // off again.
            if (column > 0) line += QStringLiteral("  ");
            if (rightAligned[std::size_t(column)]) {
                // In a column of width 5 the cell "42" becomes three spaces and "42". A
                // right-aligned last column is padded as well, since its spaces come before the
                // text.
                line += row[column].rightJustified(width);
            } else if (column + 1 < row.size()) {
                line += row[column].leftJustified(width);
            } else {
                line += row[column];
            }
        }
        while (line.endsWith(u' ')) line.chop(1);
        out << line << '\n';
    });
}

// A small table, held whole.
void WriteAligned(const std::vector<bool>& rightAligned, const std::vector<QStringList>& rows,
                  QTextStream& out) {
    // The lambda makes this call choose the streaming overload. It holds the rows by reference,
    // which is enough because both passes end before the call returns.
    WriteAligned(
        rightAligned,
        [&](const RowVisit& visit) {
            for (const QStringList& row : rows) visit(row);
        },
        out);
}

void WriteAttempts(const ItemAnalysis& analysis, QTextStream& out) {
    // The marks' column only where some attempt has one, so that the report
    // of attempts without marks stays as it was.
    const bool marks = analysis.withMarks() > 0;
    QStringList heads{QStringLiteral("Кандидат"), QStringLiteral("Компьютер"),
                      QStringLiteral("Начало"),   QStringLiteral("Минут"),
                      QStringLiteral("Верно"),    QStringLiteral("Неверно"),
                      QStringLiteral("Доля")};
    // One flag for each heading so far; the flags for the mark and the ending are added below
    // together with their headings, which makes 8 columns without marks and 9 with them.
    std::vector<bool> rightAligned{false, false, false, true, true, true, true};
    if (marks) {
        heads << MarkHeading();
        rightAligned.push_back(true);
    }
    heads << QStringLiteral("Итог");
    rightAligned.push_back(false);
    WriteAligned(
        rightAligned,
        [&](const RowVisit& visit) {
            // The headings go through the same visit as the attempts, so they count towards the
            // widths in the first pass and are printed first in the second.
            visit(heads);
            analysis.forEachRow([&](const AttemptRow& row) {
                QString ending = EndingText(row.ending);
                const QStringList notes = RowNotes(row);
                // Notes share the cell of the ending, in brackets and parted by semicolons. As
                // this is the last column, and not padded, a long note widens no other row.
                if (!notes.isEmpty())
                    ending += QStringLiteral(" (%1)").arg(notes.join(QStringLiteral("; ")));
                QStringList cells{
                    row.candidate,
                    row.host,
                    StartText(row.start),
                    row.minutes ? QString::number(*row.minutes) : QString::fromUtf16(NoFigure),
                    QString::number(row.right),
                    QString::number(row.wrong),
                    ShareText(row)};
                // The same condition as for the heading, and the same place just before the
                // ending; otherwise the cells would no longer match the flags.
                if (marks) cells << MarkText(row);
                visit(cells << ending);
            });
        },
        out);
}

void WriteQuestions(const ItemAnalysis& analysis, QTextStream& out) {
    // The headings are the first of the rows, so they are measured and aligned like the rest.
    std::vector<QStringList> rows{{QStringLiteral("№"), QStringLiteral("Вопрос"),
                                   QStringLiteral("Дошли"), QStringLiteral("Решаемость"),
                                   QStringLiteral("Различение"), QStringLiteral("Отв. 1"),
                                   QStringLiteral("Отв. 2"), QStringLiteral("Отв. 3"),
                                   QStringLiteral("Отв. 4"), QStringLiteral("Замечания")}};
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        const TestQuestion& question = analysis.questions()[index];
        const QuestionFigures figures = analysis.question(index);
        // The cut to 32 characters keeps one long question from widening the column for the whole
        // table, and the text on one line keeps the row on one line.
        QStringList row{QString::number(question.number), TextStart(question.text, 32),
                        QString::number(figures.reached), Decimal(figures.facility, 2),
                        Decimal(figures.discrimination, 2)};
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // The key's answers are marked with "+", as kvt show marks them.
            row << (question.key[answer] ? QStringLiteral("+") : QString()) +
                       ShareOfReached(figures.answerShares[answer]);
        }
        // A question without flags gives an empty last cell here, not a missing one, so each row
        // keeps its ten cells.
        row << QuestionFlags(figures).join(QStringLiteral("; "));
        rows.push_back(row);
    }
    // Ten flags: the number, the text, seven columns of figures (three for the question and four
    // for its answers) and the remarks. Only the text and the remarks are aligned to the left.
    WriteAligned({true, false, true, true, true, true, true, true, true, false}, rows, out);
}

void WriteGroups(const ItemAnalysis& analysis, QTextStream& out) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("№"), QStringLiteral("Индекс"),
                    QStringLiteral("KR-20 без вопроса"), QStringLiteral("Отв. 1"),
                    QStringLiteral("Отв. 2"), QStringLiteral("Отв. 3"), QStringLiteral("Отв. 4")});
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        const TestQuestion& question = analysis.questions()[index];
        const QuestionFigures figures = analysis.question(index);
        // KR-20 without a question moves in the third digit on a long test.
        QStringList row{QString::number(question.number), Decimal(figures.groupIndex, 2),
                        Decimal(figures.kr20WithoutIt, 3)};
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // Three things are joined in one cell: the "+" of a right answer, the shares by group
            // and the answer's correlation. The table aligns the cell as a whole, to the right, so
            // the correlations with their two decimals end at the same edge.
            row << (question.key[answer] ? QStringLiteral("+") : QString()) +
                       GroupSharesText(figures, answer) + u' ' +
                       Decimal(figures.answerCorrelations[answer], 2);
        }
        rows.push_back(row);
    }
    WriteAligned({true, true, true, true, true, true, true}, rows, out);
}

void WriteSummary(const ItemAnalysis& analysis, QTextStream& out) {
    const TestFigures figures = analysis.test();
    std::vector<QStringList> rows;
    for (const auto& [name, value] : SummaryLines(figures)) rows.push_back({name, value});
    WriteAligned({false, true}, rows, out);
    // The notes are written after the table and not as rows of it, so that a long sentence does
    // not set the width of the name column.
    for (const QString& note : SummaryNotes(figures)) out << note << '\n';
}

}  // namespace

// The order of the calls is the order on the page. Each explanation or condition is written just
// before the table it belongs to, and the test's name is made printable before it goes into the
// heading.
void WriteTextReport(const QString& testName, const ItemAnalysis& analysis, QTextStream& out) {
    out << QStringLiteral("Результаты теста «%1»: попыток %2, из них другой версии теста %3\n")
               .arg(PrintableText(testName))
               .arg(analysis.attempts())
               .arg(analysis.otherVersions());
    for (const QString& remark : AttemptRemarks(analysis)) out << remark << '\n';
    out << QStringLiteral("\nПопытки\n");
    WriteAttempts(analysis, out);
    out << QStringLiteral(
        "\nВопросы (решаемость — доля верных ответов, различение — корреляция "
        "с остальным баллом, «+» — верный ответ)\n");
    out << FlagsCondition() << '\n';
    WriteQuestions(analysis, out);
    out << u'\n' << GroupsHeading(analysis.test()) << '\n';
    WriteGroups(analysis, out);
    out << QStringLiteral("\nТест в целом\n");
    WriteSummary(analysis, out);
}

}  // namespace report
