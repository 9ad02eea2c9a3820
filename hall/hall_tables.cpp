/*
 * Turns an item analysis into what the window shows: tables of cells, a histogram, lines of
 * figures and notes, and the text on one question. A cell carries its text and, where the text
 * would sort wrongly, a value to sort by; three figures of the analysis table also travel as plain
 * numbers in the third field. ComposeAnalysis gathers all that depends on the attempts into one
 * AnalysisShown, working from the analysis alone and touching no window. QuestionsTable needs only
 * the test, and QuestionText is made for one question at a time.
 */
#include "hall/hall_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "report/report_texts.h"
#include "report/text_start.h"

namespace hall {

using report::AttemptRow;

namespace {

// The characters of a question's text that a row shows: the list of the
// questions has the width, the analysis its figures beside.
constexpr int QuestionStartLength = 80;
constexpr int AnalysisStartLength = 32;

// The number goes along as the value to sort by: as texts, "10" would come before "9".
Cell Number(std::int64_t number) {
    return {QString::number(number), QVariant::fromValue(number), {}};
}

// A figure with no meaning sorts below every figure.
QVariant Order(std::optional<double> value) { return value ? *value : -1e9; }

QString StateText(journal::AttemptEnding ending) {
    // An open attempt is one the runner is still writing, as the hall sees it.
    if (ending == journal::AttemptEnding::Open) return QStringLiteral("идёт");
    return report::EndingText(ending);
}

QString OwnerText(const AttemptRow& row) {
    // Asked first: an unchecked row with no foreign owners listed would otherwise be reported as
    // matching.
    if (!row.ownersChecked) return QStringLiteral("не проверен (копия)");
    if (row.foreignOwners.isEmpty()) return QStringLiteral("совпадает");
    // A copy, since the row is const and its empty names are replaced for display. An empty name
    // and "lab" give "другой: неизвестен, lab".
    QStringList owners = row.foreignOwners;
    for (QString& owner : owners) {
        if (owner.isEmpty()) owner = QStringLiteral("неизвестен");
    }
    return QStringLiteral("другой: %1").arg(owners.join(QStringLiteral(", ")));
}

}  // namespace

// Answers are numbered from 1 for the reader: {true, false, true, false} gives "1, 3". A key with
// no answer gives the report's sign for a missing figure, not an empty cell.
QString KeyText(const std::array<bool, 4>& key) {
    QStringList digits;
    for (std::size_t answer = 0; answer < key.size(); ++answer) {
        if (key[answer]) digits << QString::number(answer + 1);
    }
    return digits.isEmpty() ? QString::fromUtf16(report::NoFigure)
                            : digits.join(QStringLiteral(", "));
}

Table QuestionsTable(const std::vector<report::TestQuestion>& questions,
                     const std::vector<banks::BankQuestion>& whole) {
    Table table{{QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Ответов"),
                 QStringLiteral("Ключ")},
                {}};
    for (std::size_t index = 0; index < questions.size(); ++index) {
        // The two lists go by the same index; a question that has no counterpart in `whole` is
        // shown as having one answer.
        const bool several = index < whole.size() && whole[index].multiAnswer;
        table.rows.push_back(
            {Number(questions[index].number),
             {report::TextStart(questions[index].text, QuestionStartLength), {}, {}},
             {several ? QStringLiteral("несколько") : QStringLiteral("один"), {}, {}},
             {KeyText(questions[index].key), {}, {}}});
    }
    return table;
}

Table AttemptsTable(const report::ItemAnalysis& analysis) {
    // The cells of a row below stand in the order of these headings; a column added here needs its
    // cell at the same place there, and MarkColumn moved if it comes before the marks.
    Table table{{QStringLiteral("Кандидат"), QStringLiteral("Компьютер"), QStringLiteral("Начало"),
                 QStringLiteral("Пройдено"), QStringLiteral("Верно"), QStringLiteral("Неверно"),
                 QStringLiteral("Доля"), QStringLiteral("Состояние"), QStringLiteral("Владелец"),
                 QStringLiteral("Замечания")},
                {}};
    // The marks after the share only when some attempt has one, as kvt's report.
    constexpr std::size_t MarkColumn = 7;
    const bool marks = analysis.withMarks() > 0;
    // Index 7 is the place just after "Доля", the seventh heading, so the mark comes before
    // "Состояние". The rows get their extra cell under the same condition and at the same index.
    if (marks) table.headers.insert(MarkColumn, report::MarkHeading());
    const auto total = static_cast<std::int64_t>(analysis.questions().size());
    // The counts recur down their columns: each text made once, its cells share it.
    std::map<std::int64_t, QString> counts;
    // Keyed by the graded count alone, because the total is the same for the whole table.
    std::map<std::int64_t, QString> progress;
    // try_emplace makes an entry only for a number not met before, so the text is built once. The
    // returned cell copies the QString, which shares its characters with the one in the map.
    const auto count = [&](std::int64_t number) -> Cell {
        auto [made, added] = counts.try_emplace(number);
        if (added) made->second = QString::number(number);
        return {made->second, QVariant::fromValue(number), {}};
    };
    table.rows.reserve(analysis.attempts());
    analysis.forEachRow([&](const AttemptRow& row) {
        // Progress counts the graded answers, right or wrong: 12 right and 3 wrong in a test of 20
        // questions give "15 из 20", sorted as 15.
        const std::int64_t graded = row.right + row.wrong;
        auto [gradedText, added] = progress.try_emplace(graded);
        if (added) gradedText->second = QStringLiteral("%1 из %2").arg(graded).arg(total);
        table.rows.push_back({
            {row.candidate, {}, {}},
            {row.host, {}, {}},
            // Sorted by the instant, which the table holds in no room of the heap.
            {report::StartText(row.start), QVariant::fromValue(row.start.toMSecsSinceEpoch()), {}},
            {gradedText->second, QVariant::fromValue(graded), {}},
            count(row.right),
            count(row.wrong),
            {report::ShareText(row), Order(row.share), {}},
            {StateText(row.ending), {}, {}},
            {OwnerText(row), {}, {}},
            {report::RowNotes(row).join(QStringLiteral("; ")), {}, {}},
        });
        // The row has just been pushed with its ten cells; the eleventh is put in afterwards. The
        // mark is a character, so '4' sorts as 4, and a zero character means that there is no
        // mark.
        if (marks) {
            // The mark's digit sorts as a number, an attempt without one below.
            table.rows.back().insert(table.rows.back().begin() + MarkColumn,
                                     {report::MarkText(row), row.mark ? row.mark - '0' : -1, {}});
        }
    });
    return table;
}

Table AnalysisTable(const report::ItemAnalysis& analysis) {
    // Twelve headings: seven cells come from the list that starts each row, four from the loop
    // over the answers, and the notes are last.
    Table table{
        {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Дошли"),
         QStringLiteral("Решаемость"), QStringLiteral("Различение"), QStringLiteral("Индекс 27%"),
         QStringLiteral("KR-20 без вопроса"), QStringLiteral("Ответ 1"), QStringLiteral("Ответ 2"),
         QStringLiteral("Ответ 3"), QStringLiteral("Ответ 4"), QStringLiteral("Замечания")},
        {}};
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        const report::TestQuestion& question = analysis.questions()[index];
        const report::QuestionFigures figures = analysis.question(index);
        // The order is taken from the full figure, not from its text: 0.301 and 0.304 look alike
        // at two digits but still sort apart. A figure that is missing stays missing in the third
        // field, while its order falls to the bottom.
        std::vector<Cell> row{
            Number(question.number),
            {report::TextStart(question.text, AnalysisStartLength), {}, {}},
            Number(figures.reached),
            {report::Decimal(figures.facility, 2), Order(figures.facility), figures.facility},
            {report::Decimal(figures.discrimination, 2), Order(figures.discrimination),
             figures.discrimination},
            {report::Decimal(figures.groupIndex, 2), Order(figures.groupIndex), figures.groupIndex},
            // It moves in the third digit on a long test, as kvt's report shows it.
            {report::Decimal(figures.kr20WithoutIt, 3), Order(figures.kr20WithoutIt), {}},
        };
        // Four times for each question, whatever its answers, to fill the four columns "Ответ 1"
        // to "Ответ 4".
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // The key's answers are marked with "+", as kvt's report marks them.
            row.push_back({(question.key[answer] ? QStringLiteral("+") : QString()) +
                               report::ShareOfReached(figures.answerShares[answer]),
                           Order(figures.answerShares[answer]),
                           {}});
        }
        row.push_back({report::QuestionFlags(figures).join(QStringLiteral("; ")), {}, {}});
        table.rows.push_back(std::move(row));
    }
    return table;
}

// `question` must be the one at `index` in the analysis: its text, answers and key are set beside
// the figures found by that index, which is not checked here.
QString QuestionText(const report::ItemAnalysis& analysis, const banks::BankQuestion& question,
                     std::size_t index) {
    const report::QuestionFigures figures = analysis.question(index);
    const report::TestFigures test = analysis.test();
    // The question's text goes in with the last arg call, so a "%1" written in it is not taken for
    // a place to fill.
    QString text = QStringLiteral("Вопрос %1 (%2)\n%3\n")
                       .arg(analysis.questions()[index].number)
                       .arg(question.multiAnswer ? QStringLiteral("несколько ответов")
                                                 : QStringLiteral("один ответ"),
                            question.text);
    // Beside each answer, who marked it among the strong and the weak: of a
    // wrongly keyed question, the strong mark another answer than the key.
    for (std::size_t answer = 0; answer < question.answers.size(); ++answer) {
        // The same order of calls matters here: the mark and the number are filled first, and the
        // answer's own text comes in with the last call, together with the shares and the
        // correlation.
        text +=
            QStringLiteral(
                "\n%1%2. %3 — выбрали %4; в верхней группе %5, в нижней %6; корреляция %7")
                .arg(question.correct[answer] ? QStringLiteral("+ ") : QStringLiteral("  "))
                .arg(answer + 1)
                .arg(question.answers[answer], report::ShareOfReached(figures.answerShares[answer]),
                     report::ShareOfReached(figures.upperShares[answer]),
                     report::ShareOfReached(figures.lowerShares[answer]),
                     report::Decimal(figures.answerCorrelations[answer], 2));
    }
    text +=
        QStringLiteral("\n\nКлюч: %1. Дошли: %2. Решаемость: %3. Различение: %4.")
            .arg(KeyText(question.correct))
            .arg(figures.reached)
            .arg(report::Decimal(figures.facility, 2), report::Decimal(figures.discrimination, 2));
    // The two KR-20 values are set side by side to be compared: 0.812 without the question against
    // 0.790 with it means that the question lowers the consistency of the test.
    text += QStringLiteral("\nИндекс 27%: %1. KR-20 без вопроса: %2 (с ним %3).")
                .arg(report::Decimal(figures.groupIndex, 2),
                     report::Decimal(figures.kr20WithoutIt, 3), report::Decimal(test.kr20, 3));
    text += QStringLiteral("\n") + report::GroupsHeading(test);
    return text;
}

std::vector<HistogramBar> SharesHistogram(const report::ItemAnalysis& analysis) {
    std::vector<HistogramBar> bars;
    // All ten bands are made before counting, so an empty one still has its bar, with a count of
    // 0.
    for (int band = 0; band < 10; ++band) {
        bars.push_back({QStringLiteral("%1–%2%").arg(band * 10).arg(band * 10 + 10), 0});
    }
    analysis.forEachRow([&](const AttemptRow& row) {
        // An attempt without this share enters no band, so the bars may add up to fewer than the
        // attempts.
        if (!row.figureShare) return;
        // 100% goes with the top band.
        const int band = std::clamp(static_cast<int>(std::floor(*row.figureShare / 10)), 0, 9);
        // A band takes its lower bound and not its upper one: a share of 69.9 falls in band 6,
        // "60–70%", and 70 in band 7. The clamp brings the 10 made by 100% down to 9, within the
        // ten bars.
        ++bars[static_cast<std::size_t>(band)].count;
    });
    return bars;
}

AnalysisShown ComposeAnalysis(const report::ItemAnalysis& analysis) {
    // The figures and notes are left empty here and filled below from the figures of the whole
    // test. An analysis with no attempts is accepted too: OpenTest passes one to clear the window
    // of the test before.
    AnalysisShown shown{
        AttemptsTable(analysis), AnalysisTable(analysis), {}, {}, SharesHistogram(analysis)};
    const report::TestFigures figures = analysis.test();
    shown.figures = report::SummaryLines(figures);
    shown.notes = report::SummaryNotes(figures);
    // Put before the other notes, as it tells which attempts the figures leave out; with none
    // flagged there is no such line.
    if (analysis.flagged() > 0) {
        shown.notes.prepend(
            QStringLiteral("Не учтены в расчётах помеченные попытки: %1 (файл записан другим "
                           "пользователем или номер попытки повторён в другом файле).")
                .arg(analysis.flagged()));
    }
    return shown;
}

}  // namespace hall
