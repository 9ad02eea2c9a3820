/*
 * Builds one printable HTML page from test questions handed over one at a time. The first call of
 * write() or finish() puts out the page head through begin(); write() then puts out a section for
 * each question as it comes and, when a key is wanted, remembers the correct answers. finish()
 * adds that key after the questions and closes the page, so it has to be the last call. The title
 * and the texts of the test pass through HtmlEscaped() before they join the markup.
 */
#include "banks/formats/html.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "banks/formats/line_breaks.h"
#include "banks/formats/text_writer.h"

namespace banks {
namespace {

// The page keeps a question block whole on one sheet, and blocks are tight so
// that short questions share a sheet; round boxes ask for one answer, square
// ones for any number; texts keep their line breaks. Answers short enough
// stand four or two to a line.
const char kStyle[] = R"(<style>
@page { size: A4; margin: 13mm 15mm 12mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 11pt;
       line-height: 1.2; color: #000; margin: 0; }
h1 { font-size: 16pt; margin: 0 0 3mm; }
.person { margin: 0 0 3mm; }
.person span { display: inline-block; border-bottom: 1px solid #000; min-width: 70mm; }
.hint { font-size: 9.5pt; margin: 0 0 4mm; }
.question { page-break-inside: avoid; break-inside: avoid; margin: 0 0 2mm;
            padding: 1.2mm 3mm; border: 1px solid #999; border-radius: 1.5mm; }
.question header { display: flex; align-items: baseline; gap: 3mm; margin: 0 0 0.5mm; }
.question h2 { font-size: 11pt; margin: 0; }
.mode { font-size: 9pt; font-style: italic; margin: 0; }
.text, .answer-text { white-space: pre-wrap; overflow-wrap: anywhere; }
.text { margin: 0 0 0.8mm; }
ol.answers { list-style: none; margin: 0; padding: 0; display: grid; gap: 0.4mm 4mm; }
ol.answers.four { grid-template-columns: repeat(4, 1fr); }
ol.answers.two { grid-template-columns: repeat(2, 1fr); }
ol.answers li { display: flex; align-items: flex-start; min-width: 0; }
.box { flex: none; width: 3.6mm; height: 3.6mm; border: 0.3mm solid #000; margin: 0.5mm 2mm 0 0; }
.single .box { border-radius: 50%; }
.number { flex: none; min-width: 5mm; }
.key { page-break-before: always; break-before: page; }
.key-entries { display: grid; grid-template-columns: repeat(5, 1fr); gap: 1.5mm 5mm; }
.key-entries div { border-bottom: 0.2mm solid #999; padding: 0 0 0.5mm; }
</style>
)";

// The heading of a sheet that is given none.
const QString DefaultTitle = QStringLiteral("Тест");

// A "<" or "&" in a text becomes an entity and so shows as typed. Line breaks need no tag of their
// own: the style's pre-wrap shows each LF as a new line.
QString HtmlEscaped(const QString& text) { return WithLfLineBreaks(text.toHtmlEscaped()); }

// The class that puts the answers four or two to a line, when the longest
// of them is short enough for its column and none has a line break.
QString AnswerColumns(const BankQuestion& question) {
    // Lengths are taken before escaping, so an "&" counts as one. Answers of 3, 16, 7 and 9 stand
    // four to a line, a longest of 17 gives two to a line, and one of 39 gives each answer its own
    // line.
    qsizetype longest = 0;
    for (const QString& answer : question.answers) {
        if (answer.contains(u'\n') || answer.contains(u'\r')) return {};
        longest = std::max(longest, answer.size());
    }
    // The leading space parts the class from "answers", right after which write() sets it:
    // "answers four".
    if (longest <= 16) return QStringLiteral(" four");
    if (longest <= 38) return QStringLiteral(" two");
    return {};
}

class HtmlWriter : public TextWriter {
  public:
    // The title is escaped once here because begin() uses it twice, in the head and as the
    // heading.
    HtmlWriter(QIODevice& output, const WriterOptions& options)
        : TextWriter(output),
          withKey_(options.withKey),
          title_(HtmlEscaped(options.title.isEmpty() ? DefaultTitle : options.title)) {}

    // Refuses nothing: a question with any number of correct answers can be printed, and finish()
    // has a wording for one with none.
    std::optional<Refusal> write(const BankQuestion& question, int number) override {
        begin();
        // The section's class sets the shape of the boxes: the style rounds those under "single".
        QString block =
            QStringLiteral("<section class=\"question %1\">\n<header><h2>Вопрос %2</h2>")
                .arg(question.multiAnswer ? u"multiple" : u"single")
                .arg(number);
        block += question.multiAnswer
                     ? QStringLiteral("<p class=\"mode\">Отметьте все верные ответы</p>")
                     : QStringLiteral("<p class=\"mode\">Отметьте один верный ответ</p>");
        // Each arg() works on its own literal before the pieces are joined, so a "%1" in a
        // question's text stays as it is.
        block += QStringLiteral("</header>\n<p class=\"text\">") + HtmlEscaped(question.text) +
                 QStringLiteral("</p>\n<ol class=\"answers%1\">\n").arg(AnswerColumns(question));
        for (int n = 0; n < 4; ++n) {
            block += QStringLiteral(
                         "<li><span class=\"box\"></span><span class=\"number\">%1.</span>"
                         "<span class=\"answer-text\">")
                         .arg(n + 1) +
                     HtmlEscaped(question.answers[n]) + QStringLiteral("</span></li>\n");
        }
        block += QStringLiteral("</ol>\n</section>\n");
        put(block);
        if (withKey_) {
            // Bit n stands for answer n + 1: with answers 1 and 3 correct the entry is 1 | 4 = 5.
            std::uint8_t entry = 0;
            for (int n = 0; n < 4; ++n) entry |= question.correct[n] ? 1 << n : 0;
            key_.push_back({number, entry});
        }
        return std::nullopt;
    }

    bool finish() override {
        // A test without questions still gets its head and heading here.
        begin();
        if (withKey_) {
            QString key = QStringLiteral(
                "<section class=\"key\">\n<h1>Ключ</h1>\n"
                "<p class=\"hint\">Номер вопроса — номера верных ответов.</p>\n"
                "<div class=\"key-entries\">\n");
            // Turns the bits back into printed numbers: entry 5 gives "1, 3".
            for (const auto& [number, entry] : key_) {
                QStringList correct;
                for (int n = 0; n < 4; ++n) {
                    if (entry & (1 << n)) correct.append(QString::number(n + 1));
                }
                const QString answers =
                    correct.isEmpty() ? QStringLiteral("нет верных") : correct.join(u", ");
                key += QStringLiteral("<div><b>%1</b> — %2</div>\n").arg(number).arg(answers);
            }
            key += QStringLiteral("</div>\n</section>\n");
            put(key);
        }
        put(QStringLiteral("</body>\n</html>\n"));
        return TextWriter::finish();
    }

  private:
    void begin() {
        // Both write() and finish() call this, so the flag keeps the head from being put out
        // twice.
        if (begun_) return;
        begun_ = true;
        // The style is joined outside the arg() calls, which keeps its percent signs out of the
        // substitution.
        put(QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<title>%1</title>\n")
                .arg(title_) +
            QString::fromUtf8(kStyle) +
            QStringLiteral(
                "</head>\n<body>\n<h1>%1</h1>\n"
                "<p class=\"person\">Фамилия, имя: <span>&nbsp;</span></p>\n"
                "<p class=\"hint\">В круглом поле отметьте один верный ответ, в квадратных — все "
                "верные ответы.</p>\n")
                .arg(title_));
    }

    bool withKey_;
    QString title_;  // escaped
    bool begun_ = false;
    // Kept for the key: a question's number and its correct answers as bits.
    std::vector<std::pair<int, std::uint8_t>> key_;
};

}  // namespace

std::unique_ptr<BankWriter> MakeHtmlWriter(QIODevice& output, const WriterOptions& options) {
    return std::make_unique<HtmlWriter>(output, options);
}

}  // namespace banks
