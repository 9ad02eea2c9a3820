/*
 * Writes the item analysis as one HTML page, with its style sheet and SVG charts inline.
 * WriteHtmlReport joins the page in a string, section by section, and only then writes it to the
 * device; the helpers above it just return pieces of markup. Plain text is escaped where it enters
 * the markup, once, and pieces that already hold tags are inserted as they are. The two question
 * tables walk the questions by index and ask the analysis for the figures of that same index,
 * while the attempts arrive through forEachRow.
 */
#include "report/html_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace report {

namespace {

// A row never splits between pages; the tables repeat their heading on
// each page.
const char Head[] = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Результаты теста</title>
<style>
@page { size: A4; margin: 14mm 12mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9pt;
       line-height: 1.3; color: #000; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 3mm; }
h2 { font-size: 11pt; margin: 5mm 0 2mm; break-after: avoid; }
p { margin: 0 0 2mm; }
table { border-collapse: collapse; width: 100%; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border-bottom: 0.2mm solid #bbb; padding: 0.8mm 1.2mm; text-align: left;
         vertical-align: middle; }
th { border-bottom: 0.4mm solid #000; font-weight: bold; }
td.n { text-align: right; white-space: nowrap; }
td.text { overflow-wrap: anywhere; }
td.when { white-space: nowrap; }
.flag { color: #a00; }
table.questions { table-layout: fixed; font-size: 8pt; }
table.questions th { hyphens: manual; }
table.questions td.answer { padding: 0.8mm 0.5mm; }
td.key { font-weight: bold; }
td.notes { color: #a00; hyphens: auto; }
.summary { width: auto; }
.summary td.n { padding-left: 6mm; }
.histogram { break-inside: avoid; margin: 2mm 0 3mm; }
svg text { font-family: "DejaVu Sans", Arial, sans-serif; }
</style>
</head>
<body>
)";

// Quotes are escaped along with angle brackets and ampersands. Text must pass through here exactly
// once: a second pass would show the entities themselves on the page.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// Takes plain text, never markup, since it escapes what it is given. The class goes in unescaped
// and so must be a literal of this code; it may name several classes, as "n answer" does.
QString Cell(const QString& text, const char* cssClass = nullptr) {
    if (!cssClass) return QStringLiteral("<td>%1</td>").arg(Escaped(text));
    // One arg call with both values fills the places in a single pass, so a "%1" or "%2" inside a
    // candidate's name stays as typed.
    return QStringLiteral("<td class=\"%1\">%2</td>")
        .arg(QString::fromLatin1(cssClass), Escaped(text));
}

// An empty list gives an empty string, so a section without remarks leaves no empty paragraph
// behind.
QString Paragraphs(const QStringList& texts) {
    QString html;
    for (const QString& text : texts) html += QStringLiteral("<p>%1</p>\n").arg(Escaped(text));
    return html;
}

// For SVG coordinates, not for figures shown to the reader: QString::number writes a decimal point
// whatever the locale, and SVG does not accept a comma there.
QString Number(double value) { return QString::number(value, 'f', 1); }

// The finished attempts by their share, in ten bands of ten percent.
QString Histogram(const ItemAnalysis& analysis) {
    // A row without figureShare is left out. The band is a tenth of the percentage, cut to a whole
    // number: 69 falls into band 6. A share of 100 would give 10, past the array, so the clamp
    // puts it into the last band.
    std::array<int, 10> bands{};
    analysis.forEachRow([&](const AttemptRow& row) {
        if (row.figureShare) bands[std::size_t(std::clamp(int(*row.figureShare / 10), 0, 9))]++;
    });
    // Starting at 1 rather than 0 keeps the bar heights defined when no attempt was counted: each
    // is then 0 / 1 instead of 0 / 0.
    int most = 1;
    for (const int count : bands) most = std::max(most, count);
    // In units of the viewBox, where y grows downwards. Ten bands of 52 from x = 30 end at 550,
    // inside the width of 560, and the highest bar reaches up to y = 30, which leaves room for its
    // count above.
    const double left = 30, bottom = 150, height = 120, width = 52;
    QString svg = QStringLiteral(
        "<svg class=\"histogram\" viewBox=\"0 0 560 185\" width=\"160mm\" role=\"img\" "
        "aria-label=\"Распределение долей верных ответов\" "
        "xmlns=\"http://www.w3.org/2000/svg\">\n");
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#000\"/>\n")
               .arg(left)
               .arg(bottom)
               .arg(left + 10 * width);
    for (std::size_t band = 0; band < bands.size(); ++band) {
        const double x = left + double(band) * width;
        // Scaled to the fullest band: where that holds 8 attempts, a band of 2 gets 120 * 2 / 8 =
        // 30 and its top lies at y = 120. The division is in doubles because height is one.
        const double barHeight = height * bands[band] / most;
        svg += QStringLiteral(
                   "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#4a78b5\"/>\n")
                   .arg(Number(x + 3), Number(bottom - barHeight), Number(width - 6),
                        Number(barHeight));
        svg += QStringLiteral(
                   "<text x=\"%1\" y=\"%2\" font-size=\"12\" text-anchor=\"middle\">%3</text>\n")
                   .arg(Number(x + width / 2), Number(bottom - barHeight - 4))
                   .arg(bands[band]);
        // The percent sign after the last place has no digit behind it, so arg leaves it in the
        // text. Band 6 is labelled 60–70%, though a share of exactly 70 is counted in band 7.
        svg +=
            QStringLiteral(
                "<text x=\"%1\" y=\"%2\" font-size=\"11\" text-anchor=\"middle\">%3–%4%</text>\n")
                .arg(Number(x + width / 2), Number(bottom + 15))
                .arg(band * 10)
                .arg(band * 10 + 10);
    }
    svg += QStringLiteral(
               "<text x=\"%1\" y=\"180\" font-size=\"11\" text-anchor=\"middle\">доля верных "
               "ответов завершённых попыток; над столбцом — число попыток</text>\n")
               .arg(Number(left + 5 * width));
    return svg + QStringLiteral("</svg>\n");
}

// Facility on a scale of 0 to 1 beside discrimination on one of -1 to 1.
QString FigureBars(const QuestionFigures& figures) {
    // Two frames, each 95 wide: facility from x = 1, discrimination from x = 111. The line at
    // 158.5 is the middle of the second frame, 111 + 47.5, and marks zero.
    QString svg = QStringLiteral(
        "<svg viewBox=\"0 0 210 22\" width=\"23mm\" xmlns=\"http://www.w3.org/2000/svg\">\n"
        "<rect x=\"1\" y=\"4\" width=\"95\" height=\"14\" fill=\"none\" stroke=\"#999\"/>\n"
        "<rect x=\"111\" y=\"4\" width=\"95\" height=\"14\" fill=\"none\" stroke=\"#999\"/>\n"
        "<line x1=\"158.5\" y1=\"2\" x2=\"158.5\" y2=\"20\" stroke=\"#000\"/>\n");
    // A figure that is missing leaves its frame empty, which differs from a discrimination of zero
    // only by the number in the neighbouring cell.
    if (figures.facility) {
        svg +=
            QStringLiteral("<rect x=\"1\" y=\"4\" width=\"%1\" height=\"14\" fill=\"#4a78b5\"/>\n")
                .arg(Number(95 * *figures.facility));
    }
    if (figures.discrimination) {
        // The clamp keeps the bar within its half of the frame. An SVG rectangle cannot have a
        // negative width, so a negative value moves the left edge instead: -0.4 gives a length of
        // 19 and a bar from 139.5 to the zero line.
        const double value = std::clamp(*figures.discrimination, -1.0, 1.0);
        const double length = 47.5 * std::abs(value);
        const char* colour = value < 0                         ? "#c0392b"
                             : value < PoorDiscriminationBelow ? "#e0a030"
                                                               : "#3c9a5f";
        svg += QStringLiteral("<rect x=\"%1\" y=\"6\" width=\"%2\" height=\"10\" fill=\"%3\"/>\n")
                   .arg(Number(value < 0 ? 158.5 - length : 158.5), Number(length),
                        QString::fromLatin1(colour));
    }
    return svg + QStringLiteral("</svg>");
}

QString AttemptsTable(const ItemAnalysis& analysis) {
    // The marks' column only where some attempt has one, as in the text.
    const bool marks = analysis.withMarks() > 0;
    QString html = QStringLiteral(
        "<table>\n<thead><tr><th>Кандидат</th><th>Компьютер</th><th>Начало</th><th>Минут</th>"
        "<th>Верно</th><th>Неверно</th><th>Доля</th>");
    // This heading and the mark's cell in each row depend on the same flag; if only one of them
    // did, the columns after it would shift.
    if (marks) html += QStringLiteral("<th>%1</th>").arg(MarkHeading());
    html += QStringLiteral("<th>Итог</th></tr></thead>\n<tbody>\n");
    analysis.forEachRow([&](const AttemptRow& row) {
        // Built as markup, since each note brings its own line break and span. The texts are
        // therefore escaped one by one here, and the finished piece goes into the row without
        // Cell, which would escape the tags too.
        QString ending = Escaped(EndingText(row.ending));
        for (const QString& note : RowNotes(row)) {
            ending += QStringLiteral("<br><span class=\"flag\">%1</span>").arg(Escaped(note));
        }
        html +=
            QStringLiteral("<tr>") + Cell(row.candidate) + Cell(row.host) +
            Cell(StartText(row.start), "when") +
            Cell(row.minutes ? QString::number(*row.minutes) : QString::fromUtf16(NoFigure), "n") +
            Cell(QString::number(row.right), "n") + Cell(QString::number(row.wrong), "n") +
            Cell(ShareText(row), "n") + (marks ? Cell(MarkText(row), "n") : QString()) +
            QStringLiteral("<td>%1</td></tr>\n").arg(ending);
    });
    return html + QStringLiteral("</tbody>\n</table>\n");
}

// The style sheet gives this table a fixed layout, so the widths come from the colgroup and not
// from the contents. They add up to 155 of the 186 mm between the page margins, and the notes'
// column, without a width, takes the rest. A new column needs its col, its heading and its cell
// together.
QString QuestionsTable(const ItemAnalysis& analysis) {
    // Each answer's share in a cell of its own, the key's with a tick, so
    // that two keyed answers never run together; each note on a line.
    QString html = QStringLiteral(
        "<table class=\"questions\">\n<colgroup><col style=\"width: 6mm\">"
        "<col style=\"width: 34mm\"><col style=\"width: 12mm\"><col style=\"width: 13mm\">"
        "<col style=\"width: 13mm\"><col style=\"width: 25mm\"><col style=\"width: 13mm\">"
        "<col style=\"width: 13mm\"><col style=\"width: 13mm\"><col style=\"width: 13mm\">"
        "<col></colgroup>\n"
        "<thead><tr><th>№</th><th>Вопрос</th><th>Дошли</th><th>Решае&shy;мость</th>"
        "<th>Разли&shy;чение</th><th>Решаемость и различение</th><th>Отв. 1</th><th>Отв. 2</th>"
        "<th>Отв. 3</th><th>Отв. 4</th><th>Замечания</th></tr></thead>\n<tbody>\n");
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        // The index only pairs the question with its figures; the number printed is the question's
        // own.
        const TestQuestion& question = analysis.questions()[index];
        const QuestionFigures figures = analysis.question(index);
        html += QStringLiteral("<tr>") + Cell(QString::number(question.number), "n") +
                Cell(TextStart(question.text, 60), "text") +
                Cell(QString::number(figures.reached), "n") +
                Cell(Decimal(figures.facility, 2), "n") +
                Cell(Decimal(figures.discrimination, 2), "n") +
                QStringLiteral("<td>%1</td>").arg(FigureBars(figures));
        for (std::size_t answer = 0; answer < 4; ++answer) {
            const QString share = ShareOfReached(figures.answerShares[answer]);
            // Each answer is tested for itself, so a question with two keyed answers gets two
            // ticks.
            html += question.key[answer]
                        ? QStringLiteral("<td class=\"n answer key\">✓%1</td>").arg(Escaped(share))
                        : Cell(share, "n answer");
        }
        QStringList notes = QuestionFlags(figures);
        // Escaped before joining, because the separator is a tag that has to survive.
        for (QString& note : notes) note = Escaped(note);
        html += QStringLiteral("<td class=\"notes\">%1</td></tr>\n")
                    .arg(notes.join(QStringLiteral("<br>")));
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

// Shares the fixed layout of the questions' table: three narrow columns take 40 mm and the four
// answers divide the remainder equally.
QString GroupsTable(const ItemAnalysis& analysis) {
    QString html = QStringLiteral(
        "<table class=\"questions\">\n<colgroup><col style=\"width: 6mm\">"
        "<col style=\"width: 14mm\"><col style=\"width: 20mm\"><col><col><col><col>"
        "</colgroup>\n<thead><tr><th>№</th><th>Индекс</th>"
        "<th>KR-20 без вопроса</th><th>Отв. 1</th><th>Отв. 2</th><th>Отв. 3</th><th>Отв. 4</th>"
        "</tr></thead>\n<tbody>\n");
    for (std::size_t index = 0; index < analysis.questions().size(); ++index) {
        const TestQuestion& question = analysis.questions()[index];
        const QuestionFigures figures = analysis.question(index);
        html += QStringLiteral("<tr>") + Cell(QString::number(question.number), "n") +
                Cell(Decimal(figures.groupIndex, 2), "n") +
                Cell(Decimal(figures.kr20WithoutIt, 3), "n");
        for (std::size_t answer = 0; answer < 4; ++answer) {
            // The answer's shares in the groups, then its correlation to two decimals, in one
            // cell.
            const QString text = GroupSharesText(figures, answer) + u' ' +
                                 Decimal(figures.answerCorrelations[answer], 2);
            html += question.key[answer]
                        ? QStringLiteral("<td class=\"n key\">✓%1</td>").arg(Escaped(text))
                        : Cell(text, "n");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

// Rows follow the order of SummaryLines. The summary class sets the width to auto, so the values
// stand near their names instead of at the far edge of the page.
QString SummaryTable(const TestFigures& figures) {
    QString html = QStringLiteral("<table class=\"summary\">\n<tbody>\n");
    for (const auto& [name, value] : SummaryLines(figures)) {
        html += QStringLiteral("<tr>") + Cell(name) + Cell(value, "n") + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

}  // namespace

// The device must already be open for writing. The test's figures are computed once and serve the
// summary, its notes and the groups' heading alike.
bool WriteHtmlReport(const QString& testName, const ItemAnalysis& analysis, QIODevice& output) {
    const TestFigures figures = analysis.test();
    QString html = QString::fromUtf8(Head);
    html +=
        QStringLiteral("<h1>Результаты теста «%1»</h1>\n").arg(Escaped(PrintableText(testName)));
    html += QStringLiteral("<p>Попыток: %1, из них другой версии теста: %2.</p>\n")
                .arg(analysis.attempts())
                .arg(analysis.otherVersions());
    html += Paragraphs(AttemptRemarks(analysis));
    html += QStringLiteral("<h2>Тест в целом</h2>\n") + SummaryTable(figures);
    html += Paragraphs(SummaryNotes(figures));
    html += Histogram(analysis);
    html += QStringLiteral(
        "<h2>Вопросы</h2>\n<p>Решаемость — доля верных ответов (синяя полоса, от 0 до 1); "
        "различение — корреляция ответа с остальным баллом (от −1 до 1, черта — ноль); "
        "под номером ответа — доля отметивших его, у верного ответа — ✓ и полужирный шрифт.</p>\n");
    html += Paragraphs({FlagsCondition()});
    html += QuestionsTable(analysis);
    html += QStringLiteral("<h2>Верхняя и нижняя группы</h2>\n") +
            Paragraphs({GroupsHeading(figures)}) + GroupsTable(analysis);
    html += QStringLiteral("<h2>Попытки</h2>\n") + AttemptsTable(analysis);
    html += QStringLiteral("</body>\n</html>\n");
    // The count to compare with is that of the UTF-8 bytes, not of the string's characters: a
    // Cyrillic letter takes two bytes. A short write and the -1 of a failed one both give false.
    const QByteArray bytes = html.toUtf8();
    return output.write(bytes) == bytes.size();
}

}  // namespace report
