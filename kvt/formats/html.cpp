/*
 * Writes a test as one HTML page for printing, with an answer key at its end when the options ask
 * for it. Each question goes out as soon as it is given, while its number and correct answers are
 * kept in memory until finish(), which writes the key and closes the page. The head is put by
 * whichever of write() and finish() comes first. A writer serves one page, as neither the head's
 * flag nor the kept key is ever reset.
 */
#include "kvt/formats/html.h"

#include <QString>
#include <cstdint>
#include <vector>

#include "kvt/formats/line_breaks.h"
#include "kvt/formats/text_writer.h"

namespace kvt {
namespace {

// The page keeps a question block whole on one sheet; round boxes ask for one
// answer, square ones for any number; texts keep their line breaks.
const char kHead[] = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Тест</title>
<style>
@page { size: A4; margin: 18mm 16mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 11pt;
       line-height: 1.35; color: #000; margin: 0; }
h1 { font-size: 16pt; margin: 0 0 4mm; }
.person { margin: 0 0 6mm; }
.person span { display: inline-block; border-bottom: 1px solid #000; min-width: 70mm; }
.hint { font-size: 9.5pt; margin: 0 0 6mm; }
.question { page-break-inside: avoid; break-inside: avoid; margin: 0 0 5mm;
            padding: 2mm 3mm; border: 1px solid #999; border-radius: 1.5mm; }
.question h2 { font-size: 11pt; margin: 0 0 1mm; }
.mode { font-size: 9pt; font-style: italic; margin: 0 0 1.5mm; }
.text, .answer-text { white-space: pre-wrap; overflow-wrap: anywhere; }
.text { margin: 0 0 2mm; }
ol.answers { list-style: none; margin: 0; padding: 0; }
ol.answers li { display: flex; align-items: flex-start; margin: 0 0 1.2mm; }
.box { flex: none; width: 3.6mm; height: 3.6mm; border: 0.3mm solid #000; margin: 0.6mm 2mm 0 0; }
.single .box { border-radius: 50%; }
.number { flex: none; min-width: 5mm; }
.key { page-break-before: always; break-before: page; }
.key-entries { display: grid; grid-template-columns: repeat(5, 1fr); gap: 1.5mm 5mm; }
.key-entries div { border-bottom: 0.2mm solid #999; padding: 0 0 0.5mm; }
</style>
</head>
<body>
<h1>Тест</h1>
<p class="person">Фамилия, имя: <span>&nbsp;</span></p>
<p class="hint">В круглом поле отметьте один верный ответ, в квадратных — все верные ответы.</p>
)";

// Escapes the markup characters, so that a text such as "a < b" shows as written instead of
// opening a tag. Line breaks stay plain LF characters, which the page shows because its style for
// texts is `pre-wrap`.
QString HtmlEscaped(const QString& text) { return WithLfLineBreaks(text.toHtmlEscaped()); }

class HtmlWriter : public TextWriter {
  public:
    HtmlWriter(QIODevice& output, const WriterOptions& options)
        : TextWriter(output), withKey_(options.withKey) {}

    // Never refuses a question: the page has a form for both kinds, so the result is always empty.
    // The block is built whole and put in one call.
    std::optional<QString> write(const BankQuestion& question, int number) override {
        begin();
        QString block = QStringLiteral("<section class=\"question %1\">\n<h2>Вопрос %2</h2>\n")
                            .arg(question.multiAnswer ? u"multiple" : u"single")
                            .arg(number);
        block += question.multiAnswer
                     ? QStringLiteral("<p class=\"mode\">Отметьте все верные ответы</p>\n")
                     : QStringLiteral("<p class=\"mode\">Отметьте один верный ответ</p>\n");
        // The text is joined on with + and not filled in by arg(), so a "%1" inside a question
        // stays as it is and is not taken for a placeholder. The answers below are joined in the
        // same way.
        block += QStringLiteral("<p class=\"text\">") + HtmlEscaped(question.text) +
                 QStringLiteral("</p>\n<ol class=\"answers\">\n");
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
            std::uint8_t entry = 0;
            // Answer n sets bit n, counted from 0: correct answers 1 and 3 give 1 + 4 = 5, which
            // finish() turns back into "1, 3".
            for (int n = 0; n < 4; ++n) entry |= question.correct[n] ? 1 << n : 0;
            key_.push_back({number, entry});
        }
        return std::nullopt;
    }

    bool finish() override {
        // Without this a test of no question would end a page that was never begun.
        begin();
        if (withKey_) {
            QString key = QStringLiteral(
                "<section class=\"key\">\n<h1>Ключ</h1>\n"
                "<p class=\"hint\">Номер вопроса — номера верных ответов.</p>\n"
                "<div class=\"key-entries\">\n");
            // The entries come in the order the questions were written, each under the number
            // given to write().
            for (const auto& [number, entry] : key_) {
                QStringList correct;
                for (int n = 0; n < 4; ++n) {
                    if (entry & (1 << n)) correct.append(QString::number(n + 1));
                }
                // A question may have no correct answer marked; the key then says so instead of
                // leaving the place after the dash blank.
                const QString answers =
                    correct.isEmpty() ? QStringLiteral("нет верных") : correct.join(u", ");
                key += QStringLiteral("<div><b>%1</b> — %2</div>\n").arg(number).arg(answers);
            }
            key += QStringLiteral("</div>\n</section>\n");
            put(key);
        }
        // The key has to be put before these closing tags, which end the document.
        put(QStringLiteral("</body>\n</html>\n"));
        return TextWriter::finish();
    }

  private:
    void begin() {
        // Called at the start of write() and finish() alike, so the head must be put once and
        // later calls do nothing.
        if (begun_) return;
        begun_ = true;
        put(QString::fromUtf8(kHead));
    }

    bool withKey_;
    bool begun_ = false;
    // Kept for the key: a question's number and its correct answers as bits.
    std::vector<std::pair<int, std::uint8_t>> key_;
};

}  // namespace

std::unique_ptr<BankWriter> MakeHtmlWriter(QIODevice& output, const WriterOptions& options) {
    return std::make_unique<HtmlWriter>(output, options);
}

}  // namespace kvt
