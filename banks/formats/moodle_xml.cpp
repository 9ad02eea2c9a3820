/*
 * Turns an XML quiz into test questions, one for each call, and test questions into such a quiz.
 * In reading, next() walks the children of the root, readQuestion() gathers one question's raw
 * strings, and toItem() checks and converts them, while pull() feeds the parser a line at a time.
 * The reading methods share depth_: next() raises it at a start tag, and the method that reads the
 * matching end tag lowers it. In writing, write() makes its checks before it puts anything out,
 * and finish() closes the root, so it has to come last.
 */
#include "banks/formats/moodle_xml.h"

#include <QList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "banks/formats/html_text.h"
#include "banks/formats/line_breaks.h"
#include "banks/formats/marked_answers.h"

namespace banks {
namespace {

// A text in the platform's format: "html" (the default of answers),
// "moodle_auto_format" (HTML whose line breaks count; the default of question
// texts), "plain_text" or "markdown" (kept as written).
QString PlainTextOf(const QString& text, QStringView format) {
    // The text "a", LF, "b" keeps its break as plain text, markdown or the auto format, but
    // becomes "a b" as HTML. A format not named here, an empty one included, is read as HTML.
    if (format == u"plain_text" || format == u"markdown") return WithTextLineBreaks(text);
    if (format == u"moodle_auto_format") {
        return WithTextLineBreaks(HtmlToPlainText(text, HtmlLineBreaks::AsBreak));
    }
    return WithTextLineBreaks(HtmlToPlainText(text));
}

// Made at the answer's start tag, which gives the fraction and format; the text is added as its
// pieces arrive.
struct XmlAnswer {
    double fraction = 0;  // percent of the mark
    QString format;
    QString text;
};

// The strings as they stand in the XML. Conversion waits for toItem(), because HTML can be turned
// into plain text only once all pieces of it are joined.
struct XmlQuestion {
    QString type;
    QString textFormat;
    QString text;
    // Stays empty when the element is missing, which toItem() reads as a single-answer question.
    QString single;
    QList<XmlAnswer> answers;
};

class MoodleXmlReader : public BankReader {
  public:
    explicit MoodleXmlReader(InputText& input) : input_(input) {}

    // Each call goes on from where the last one stopped, just after a question's end tag with
    // depth_ back at 1. A refused question is returned as an item and reading continues after it;
    // a wrong root or broken XML ends the reading.
    std::optional<BankItem> next() override {
        while (!done_) {
            const QXmlStreamReader::TokenType token = pull();
            if (token == QXmlStreamReader::Invalid) return failure();
            if (token == QXmlStreamReader::EndDocument) break;
            if (token == QXmlStreamReader::EndElement) {
                if (--depth_ == 0) break;  // the end of <quiz>: what follows is not read
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            ++depth_;
            if (depth_ == 1) {
                if (xml_.name() != u"quiz") {
                    // Set before returning, so that this refusal is the last item and the foreign
                    // document is not searched for questions.
                    done_ = true;
                    return BankItem{
                        lineNumber(), std::nullopt,
                        Refusal(RefusalCause::XmlRootNotQuiz).withValue(xml_.name().toString())};
                }
                continue;
            }
            // Taken now because readQuestion() pulls more tokens, and each pull moves tokenLine_
            // on.
            const int line = tokenLine_;
            // Any other child of the root is passed over whole, so a question element nested
            // inside it is not picked up.
            if (depth_ != 2 || xml_.name() != u"question") {
                if (!skipElement()) return failure();
                continue;
            }
            XmlQuestion question;
            question.type = xml_.attributes().value(QLatin1String("type")).toString();
            if (!readQuestion(question)) return failure();
            // Checked only after the element is read, so that the parser already stands behind its
            // end tag.
            if (question.type == u"category") continue;
            return toItem(question, line);
        }
        done_ = true;
        return std::nullopt;
    }

  private:
    int lineNumber() const { return static_cast<int>(xml_.lineNumber()); }

    // The next token, fed with further lines as the reader asks for them.
    QXmlStreamReader::TokenType pull() {
        // The reader tells the line where a token ends; where it starts is
        // where the one before it ended.
        tokenLine_ = lineNumber();
        // Running out of data is the one parser error that can be mended: after addData() the next
        // readNext() resumes where it stopped. The first call also goes this way, as the parser
        // starts empty.
        while (true) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token != QXmlStreamReader::Invalid ||
                xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
                return token;
            }
            const std::optional<QString> line = input_.readLine();
            // With no more input the error stays set in the parser, and failure() reads it to tell
            // a cut document from a damaged one.
            if (!line) return token;
            // The LF keeps words at the end of one line and the start of the next apart, and moves
            // the parser's line count on.
            xml_.addData(*line + u'\n');
        }
    }

    // The refusal that ends the reading: the XML is damaged or ends too soon.
    // An input of no element at all (empty, blank, a declaration alone) is a
    // bank of no question, as an empty file of any other format.
    std::optional<BankItem> failure() {
        if (done_) return std::nullopt;
        done_ = true;
        // An early end at depth 0 gives no item; with an element still open it gives a refusal. A
        // question that was half read is dropped.
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (depth_ == 0) return std::nullopt;
            return BankItem{input_.lineNumber(), std::nullopt, Refusal{RefusalCause::XmlCutShort}};
        }
        return BankItem{lineNumber(), std::nullopt,
                        Refusal(RefusalCause::XmlError)
                            .withColumn(static_cast<int>(xml_.columnNumber()))
                            .withValue(xml_.errorString())};
    }

    // Reads up to the end of the element just started.
    bool skipElement() {
        // The start tag is already read, hence the count from 1: an element with one child goes 1,
        // 2, 1, 0. A self-closing child counts too, as the parser gives it both a start and an
        // end.
        for (int inner = 1; inner > 0;) {
            const QXmlStreamReader::TokenType token = pull();
            if (token == QXmlStreamReader::Invalid) return false;
            if (token == QXmlStreamReader::StartElement) ++inner;
            if (token == QXmlStreamReader::EndElement) --inner;
        }
        // Undoes the step that next() made at the start tag. On failure depth_ is left raised, so
        // failure() sees that an element was open.
        --depth_;
        return true;
    }

    // Reads the children of <question> up to its end.
    bool readQuestion(XmlQuestion& question) {
        QStringList path;  // the elements open below <question>
        while (true) {
            const QXmlStreamReader::TokenType token = pull();
            switch (token) {
                case QXmlStreamReader::Invalid:
                    return false;
                case QXmlStreamReader::StartElement:
                    path.append(xml_.name().toString());
                    // Only direct children of the question count, so elements of the same name
                    // deeper down start nothing.
                    if (path.size() == 1 && path[0] == u"answer") {
                        XmlAnswer answer;
                        // A missing or unreadable fraction gives 0, which marks the answer as
                        // wrong.
                        answer.fraction =
                            xml_.attributes().value(QLatin1String("fraction")).toDouble();
                        // The default stands in for a missing attribute only; one that is present
                        // but empty is passed on as it is.
                        answer.format =
                            xml_.attributes().hasAttribute(QLatin1String("format"))
                                ? xml_.attributes().value(QLatin1String("format")).toString()
                                : QStringLiteral("html");
                        question.answers.append(answer);
                    } else if (path.size() == 1 && path[0] == u"questiontext") {
                        question.textFormat =
                            xml_.attributes().hasAttribute(QLatin1String("format"))
                                ? xml_.attributes().value(QLatin1String("format")).toString()
                                : QStringLiteral("moodle_auto_format");
                    }
                    break;
                case QXmlStreamReader::Characters:
                    // The exact depth keeps other texts out: the text of a feedback inside an
                    // answer has a path of three names and is ignored, as is the one under the
                    // question's name. Text is appended, since the parser may deliver it in
                    // several pieces.
                    if (path.size() == 2 && path[0] == u"questiontext" && path[1] == u"text") {
                        question.text += xml_.text();
                    } else if (path.size() == 2 && path[0] == u"answer" && path[1] == u"text") {
                        // The list cannot be empty here: the answer's start tag, now first in the
                        // path, has appended an entry.
                        question.answers.last().text += xml_.text();
                    } else if (path.size() == 1 && path[0] == u"single") {
                        question.single += xml_.text();
                    }
                    break;
                case QXmlStreamReader::EndElement:
                    // With nothing open below it, this end tag is the question's own. The parser
                    // itself checks that tags match, so removing the last name is enough for the
                    // others.
                    if (path.isEmpty()) {
                        --depth_;
                        return true;
                    }
                    path.removeLast();
                    break;
                default:
                    break;
            }
        }
    }

    // Type and answer count are checked first; the loop below indexes four answers and relies on
    // that count.
    static BankItem toItem(const XmlQuestion& source, int line) {
        const auto refuse = [line](const Refusal& refusal) {
            return BankItem{line, std::nullopt, refusal};
        };
        if (source.type != u"multichoice") {
            return refuse(Refusal(RefusalCause::XmlNotMultichoice).withValue(source.type));
        }
        if (const auto refusal = AnswerCountRefusal(source.answers.size())) return refuse(*refusal);
        BankQuestion question;
        question.text = PlainTextOf(source.text, source.textFormat);
        const QString single = source.single.trimmed().toLower();
        // Only "false" and "0" ask for several answers, in any letter case and with white space
        // around them; anything else means one.
        question.multiAnswer = single == u"false" || single == u"0";
        std::array<double, 4> fractions{};
        for (int n = 0; n < 4; ++n) {
            const XmlAnswer& answer = source.answers[n];
            question.answers[n] = PlainTextOf(answer.text, answer.format);
            fractions[std::size_t(n)] = answer.fraction;
        }
        // Fractions of 50, 50, -100 and 0 mark the first two correct in a multiple-answer
        // question, while in a single-answer one the first 50 is refused. The limit of 99.9 lets
        // 99.95 pass as the whole mark.
        if (const auto refusal = MarkCorrectAnswers(question, fractions, 99.9)) {
            return refuse(*refusal);
        }
        return {line, question, std::nullopt};
    }

    // Not owned: the input has to outlive the reader.
    InputText& input_;
    QXmlStreamReader xml_;
    int depth_ = 0;  // elements open, <quiz> included
    // The line where the token last pulled begins, used to place a question in the input.
    int tokenLine_ = 0;
    // Once set, next() returns nothing more.
    bool done_ = false;
};

// The first character that XML 1.0 cannot carry, if any.
std::optional<char32_t> CharacterXmlCannotHold(const QString& text) {
    // Going by whole code points lets a character outside the basic plane, a surrogate pair in a
    // QString, be judged as one. A tab passes; a vertical tab, 0x0B, is returned.
    for (const char32_t character : text.toUcs4()) {
        const bool allowed = character == u'\t' || character == u'\n' || character == u'\r' ||
                             (character >= 0x20 && character <= 0xD7FF) ||
                             (character >= 0xE000 && character <= 0xFFFD) ||
                             (character >= 0x10000 && character <= 0x10FFFF);
        if (!allowed) return character;
    }
    return std::nullopt;
}

class MoodleXmlWriter : public BankWriter {
  public:
    // Auto formatting indents between elements only and adds nothing inside the texts.
    explicit MoodleXmlWriter(QIODevice& output) : xml_(&output) { xml_.setAutoFormatting(true); }

    std::optional<Refusal> write(const BankQuestion& question, int number) override {
        // Both refusals come before the first element is written, so a refused question leaves no
        // trace in the output.
        if (auto refusal = CorrectCountRefusal(question, QStringLiteral("Moodle XML"),
                                               RefusalCause::MoodleXmlNoCorrectAnswer)) {
            return refusal;
        }
        std::optional<char32_t> unwritable = CharacterXmlCannotHold(question.text);
        for (const QString& answer : question.answers) {
            // Keeps the first character found, the question's text going before the answers.
            if (!unwritable) unwritable = CharacterXmlCannotHold(answer);
        }
        if (unwritable) {
            return Refusal(RefusalCause::XmlControlCharacter).withCode(*unwritable);
        }
        begin();
        xml_.writeStartElement(QStringLiteral("question"));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        xml_.writeStartElement(QStringLiteral("name"));
        xml_.writeTextElement(QStringLiteral("text"), QStringLiteral("Вопрос %1").arg(number));
        xml_.writeEndElement();
        writeText(QStringLiteral("questiontext"), question.text);
        xml_.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        xml_.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        xml_.writeTextElement(QStringLiteral("single"), question.multiAnswer
                                                            ? QStringLiteral("false")
                                                            : QStringLiteral("true"));
        // The answers keep their numbers, as on a printed sheet.
        xml_.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        xml_.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("123"));
        // Cannot divide by zero, as a question without a correct answer was refused above. Three
        // correct answers give 33.33333 each.
        const QString share = ShareOfMark(question);
        for (int n = 0; n < 4; ++n) {
            QString fraction = QStringLiteral("0");
            if (question.correct[n]) {
                fraction = question.multiAnswer ? share : QStringLiteral("100");
            } else if (question.multiAnswer) {
                fraction = QStringLiteral("-100");
            }
            xml_.writeStartElement(QStringLiteral("answer"));
            xml_.writeAttribute(QStringLiteral("fraction"), fraction);
            // Has to be stated, since an answer without a format is read as HTML and would lose
            // anything that looks like a tag. Attributes must be written before the text child
            // opens.
            xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
            writeTextElement(question.answers[n]);
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        return std::nullopt;
    }

    bool finish() override {
        // Opens the root if no question was written, so that an empty test still makes a
        // well-formed document and the next line has an element to close.
        begin();
        xml_.writeEndElement();
        xml_.writeEndDocument();
        // Errors in writing are not reported by write(); they come out here, for the whole
        // document.
        return !xml_.hasError();
    }

  private:
    void begin() {
        // Leaves a single declaration and root however many questions follow; the root stays open
        // until finish().
        if (begun_) return;
        begun_ = true;
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("quiz"));
    }

    void writeText(const QString& element, const QString& text) {
        xml_.writeStartElement(element);
        xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
        writeTextElement(text);
        xml_.writeEndElement();
    }

    // A <text> element, its line breaks as LF: a reader of XML gives a CR
    // written as it is as LF anyway.
    void writeTextElement(const QString& text) {
        xml_.writeTextElement(QStringLiteral("text"), WithLfLineBreaks(text));
    }

    QXmlStreamWriter xml_;
    bool begun_ = false;
};

}  // namespace

std::unique_ptr<BankReader> MakeMoodleXmlReader(InputText& input) {
    return std::make_unique<MoodleXmlReader>(input);
}

// The options have no effect on this format, so a title or key asked for does not appear in the
// output.
std::unique_ptr<BankWriter> MakeMoodleXmlWriter(QIODevice& output, const WriterOptions&) {
    return std::make_unique<MoodleXmlWriter>(output);
}

}  // namespace banks
