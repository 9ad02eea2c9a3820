#include "report/text_report.h"

#include <algorithm>
#include <vector>

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace report {

namespace {

// Columns padded to their widest cell, two spaces apart; numbers to the
// right. The last column is not padded, so that no line ends in spaces.
class AlignedTable {
  public:
    explicit AlignedTable(std::vector<bool> rightAligned)
        : rightAligned_(std::move(rightAligned)) {}
    void add(QStringList row) { rows_.push_back(std::move(row)); }

    void write(QTextStream& out) const {
        std::vector<qsizetype> widths(rightAligned_.size(), 0);
        for (const QStringList& row : rows_) {
            for (qsizetype column = 0; column < row.size(); ++column) {
                widths[std::size_t(column)] =
                    std::max(widths[std::size_t(column)], row[column].size());
            }
        }
        for (const QStringList& row : rows_) {
            QString line;
            for (qsizetype column = 0; column < row.size(); ++column) {
                const qsizetype width = widths[std::size_t(column)];
                if (column > 0) line += QStringLiteral("  ");
                if (rightAligned_[std::size_t(column)]) {
                    line += row[column].rightJustified(width);
                } else if (column + 1 < row.size()) {
                    line += row[column].leftJustified(width);
                } else {
                    line += row[column];
                }
            }
            while (line.endsWith(u' ')) line.chop(1);
            out << line << '\n';
        }
    }

  private:
    std::vector<bool> rightAligned_;
    std::vector<QStringList> rows_;
};

void WriteAttempts(const AttemptRows& rows, QTextStream& out) {
    AlignedTable table({false, false, false, true, true, true, true, false});
    table.add({QStringLiteral("Кандидат"), QStringLiteral("Компьютер"), QStringLiteral("Начало"),
               QStringLiteral("Минут"), QStringLiteral("Верно"), QStringLiteral("Неверно"),
               QStringLiteral("Доля"), QStringLiteral("Итог")});
    for (const AttemptRow& row : rows) {
        QString ending = EndingText(row.ending);
        const QStringList notes = RowNotes(row);
        if (!notes.isEmpty())
            ending += QStringLiteral(" (%1)").arg(notes.join(QStringLiteral("; ")));
        table.add({row.candidate, row.host, StartText(row.start),
                   row.minutes ? QString::number(*row.minutes) : QString::fromUtf16(NoFigure),
                   QString::number(row.right), QString::number(row.wrong), ShareText(row), ending});
    }
    table.write(out);
}

void WriteQuestions(const ItemAnalysis& analysis, QTextStream& out) {
    AlignedTable table({true, false, true, true, true, true, true, true, true, false});
    table.add({QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Дошли"),
               QStringLiteral("Решаемость"), QStringLiteral("Различение"), QStringLiteral("Отв. 1"),
               QStringLiteral("Отв. 2"), QStringLiteral("Отв. 3"), QStringLiteral("Отв. 4"),
               QStringLiteral("Замечания")});
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        const TestQuestion& question = analysis.questions()[index];
        const QuestionFigures figures = analysis.question(index);
        QStringList row{QString::number(question.number), TextStart(question.text, 32),
                        QString::number(figures.reached), Decimal(figures.facility, 2),
                        Decimal(figures.discrimination, 2)};
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // The key's answers are marked with "+", as kvt show marks them.
            row << (question.key[answer] ? QStringLiteral("+") : QString()) +
                       ShareOfReached(figures.answerShares[answer]);
        }
        row << QuestionFlags(figures).join(QStringLiteral("; "));
        table.add(row);
    }
    table.write(out);
}

void WriteSummary(const ItemAnalysis& analysis, QTextStream& out) {
    const TestFigures figures = analysis.test();
    AlignedTable table({false, true});
    for (const auto& [name, value] : SummaryLines(figures)) table.add({name, value});
    table.write(out);
    for (const QString& note : SummaryNotes(figures)) out << note << '\n';
}

}  // namespace

void WriteTextReport(const QString& testName, const ItemAnalysis& analysis, QTextStream& out) {
    const AttemptRows& rows = analysis.rows();
    out << QStringLiteral("Результаты теста «%1»: попыток %2, из них другой версии теста %3\n")
               .arg(PrintableText(testName))
               .arg(rows.size())
               .arg(analysis.otherVersions());
    for (const QString& remark : AttemptRemarks(analysis)) out << remark << '\n';
    out << QStringLiteral("\nПопытки\n");
    WriteAttempts(rows, out);
    out << QStringLiteral(
        "\nВопросы (решаемость — доля верных ответов, различение — корреляция "
        "с остальным баллом, «+» — верный ответ)\n");
    out << FlagsCondition() << '\n';
    WriteQuestions(analysis, out);
    out << QStringLiteral("\nТест в целом\n");
    WriteSummary(analysis, out);
}

}  // namespace report
