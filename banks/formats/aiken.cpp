/*
 * Reads and writes questions as a text line, lettered answer lines and a key line. The reader
 * takes the first line that is not blank as the question, then gathers answers until a key line
 * completes it or something refuses it. After most refusals it moves on to the end of that
 * question, so that the next call starts on a fresh one. The writer makes its checks first and
 * puts the whole question out at once, so a refused one leaves no trace in the output.
 */
#include "banks/formats/aiken.h"

#include <algorithm>

#include "banks/formats/text_writer.h"

namespace banks {

namespace {

const char Letters[] = "ABCD";

// "B. text" or "B) text": the letter's index from 0 and the text.
std::optional<std::pair<int, QString>> AnswerLine(const QString& line) {
    // Letters past D are accepted here so that a fifth answer "E. text" is counted and later
    // refused for the number of answers, not as a line of the wrong shape.
    if (line.size() < 2 || line[0] < u'A' || line[0] > u'Z') return std::nullopt;
    if (line[1] != u'.' && line[1] != u')') return std::nullopt;
    // "A." alone is an empty answer, but "A.text" is no answer line: a space or tab must follow
    // the mark.
    if (line.size() > 2 && line[2] != u' ' && line[2] != u'\t') return std::nullopt;
    return std::pair{static_cast<int>(line[0].unicode() - u'A'), line.mid(2).trimmed()};
}

// What follows "ANSWER:"; nothing when the line is no key line.
std::optional<QString> KeyLine(const QString& line) {
    if (!line.startsWith(QStringLiteral("ANSWER:"))) return std::nullopt;
    return line.mid(7).trimmed();
}

class AikenReader : public BankReader {
  public:
    explicit AikenReader(InputText& input) : input_(input) {}

    std::optional<BankItem> next() override {
        std::optional<QString> line;
        do {
            line = input_.readLine();
            if (!line) return std::nullopt;
        } while (line->trimmed().isEmpty());
        // The line number is taken now, before the answers are read, so that the item points at
        // its question.
        BankItem item{input_.lineNumber(), std::nullopt, {}};
        BankQuestion question;
        question.text = line->trimmed();
        int answers = 0;
        while (true) {
            line = input_.readLine();
            // The blank line is already consumed, so there is nothing left of this question to
            // skip.
            if (!line || line->trimmed().isEmpty()) {
                item.refusal = Refusal{RefusalCause::AikenNoKeyLine};
                return item;
            }
            *line = line->trimmed();
            if (const std::optional<QString> key = KeyLine(*line)) {
                return finish(item, question, answers, *key);
            }
            const auto answer = AnswerLine(*line);
            if (!answer) {
                item.refusal =
                    answers == 0
                        ? Refusal{RefusalCause::AikenQuestionOnManyLines}
                        : Refusal(RefusalCause::AikenNotAnswerLine).withLine(input_.lineNumber());
                return skipQuestion(item);
            }
            // Letters must run from A without gaps or repeats: after one answer only B, with index
            // 1, fits, and "C." or a second "A." is refused.
            if (answer->first != answers) {
                item.refusal =
                    Refusal(RefusalCause::AikenLetterOutOfOrder).withValue(line->left(1));
                return skipQuestion(item);
            }
            // Answers past the fourth have no place in the array; they are only counted, for
            // finish to refuse.
            if (answers < 4) question.answers[std::size_t(answers)] = answer->second;
            ++answers;
        }
    }

  private:
    BankItem finish(BankItem& item, BankQuestion& question, int answers, const QString& key) {
        // The key line has been read by now, so either refusal here leaves the input at the end of
        // the question.
        if (answers != 4) {
            item.refusal = Refusal(RefusalCause::AikenAnswerCount).withCount(answers);
            return item;
        }
        // Just one capital letter will do: "b", "AB" and an empty key are refused. Key "B" sets
        // correct[1].
        if (key.size() != 1 || key[0] < u'A' || key[0] > u'D') {
            item.refusal = Refusal(RefusalCause::AikenKeyNotALetter).withValue(key);
            return item;
        }
        question.correct[std::size_t(key[0].unicode() - u'A')] = true;
        item.question = question;
        return item;
    }

    // Passes over the rest of a refused question, to its ANSWER: line or
    // the blank line after it.
    BankItem skipQuestion(BankItem& item) {
        while (std::optional<QString> line = input_.readLine()) {
            if (line->trimmed().isEmpty() || KeyLine(line->trimmed())) break;
        }
        return item;
    }

    InputText& input_;
};

class AikenWriter : public TextWriter {
  public:
    using TextWriter::TextWriter;

    std::optional<Refusal> write(const BankQuestion& question, int) override {
        if (question.multiAnswer) return Refusal{RefusalCause::AikenNoMultipleAnswers};
        if (std::count(question.correct.begin(), question.correct.end(), true) != 1) {
            return Refusal{RefusalCause::AikenNotOneCorrect};
        }
        const auto manyLines = [](const QString& text) {
            return text.contains(u'\n') || text.contains(u'\r');
        };
        if (manyLines(question.text) ||
            std::any_of(question.answers.begin(), question.answers.end(), manyLines)) {
            return Refusal{RefusalCause::AikenTextOnManyLines};
        }
        // A question such as "B. text" has the look of an answer line, and spaces at its ends
        // would be lost to the reader's trimming.
        if (question.text.trimmed().isEmpty() || AnswerLine(question.text) ||
            KeyLine(question.text) || question.text != question.text.trimmed()) {
            return Refusal{RefusalCause::AikenTextReadOtherwise};
        }
        QString text = question.text + QStringLiteral("\r\n");
        for (int n = 0; n < 4; ++n) {
            const QString& answer = question.answers[std::size_t(n)];
            // The reader trims answers, so outer spaces would not come back. An empty answer
            // passes: it is written as "A. " and read as an empty text.
            if (answer != answer.trimmed()) {
                return Refusal(RefusalCause::AikenAnswerSpaces).withField(n + 1);
            }
            // Both values go into one arg call, so an answer that itself holds "%1" is kept as it
            // stands.
            text += QStringLiteral("%1. %2\r\n").arg(QChar(Letters[n]), answer);
        }
        // The count above has made sure of exactly one correct answer, so the search cannot run
        // off the end.
        const auto correct = std::find(question.correct.begin(), question.correct.end(), true);
        text += QStringLiteral("ANSWER: %1\r\n\r\n")
                    .arg(QChar(Letters[correct - question.correct.begin()]));
        put(text);
        return std::nullopt;
    }
};

}  // namespace

std::unique_ptr<BankReader> MakeAikenReader(InputText& input) {
    return std::make_unique<AikenReader>(input);
}

std::unique_ptr<BankWriter> MakeAikenWriter(QIODevice& output, const WriterOptions&) {
    return std::make_unique<AikenWriter>(output);
}

}  // namespace banks
