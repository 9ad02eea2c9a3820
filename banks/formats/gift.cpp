#include "banks/formats/gift.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "banks/formats/html_text.h"
#include "banks/formats/line_breaks.h"
#include "banks/formats/marked_answers.h"
#include "banks/formats/text_writer.h"

namespace banks {
namespace {

// A question's GIFT text with its escapes resolved: every character keeps
// whether it came from an escape ("\~", "\n", ...), which makes it text and
// never markup.
struct Scanned {
    QString chars;
    QList<bool> escaped;

    qsizetype size() const { return chars.size(); }
    bool markup(qsizetype at, QChar character) const {
        return at < size() && chars[at] == character && !escaped[at];
    }
    // The first markup `character` in [from, to), or -1; to the end by default.
    qsizetype findMarkup(QChar character, qsizetype from, qsizetype to = -1) const {
        if (to < 0) to = size();
        for (qsizetype at = from; at < to; ++at) {
            if (markup(at, character)) return at;
        }
        return -1;
    }
    qsizetype findMarkupPair(QChar character, qsizetype from) const {
        for (qsizetype at = from; at + 1 < size(); ++at) {
            if (markup(at, character) && markup(at + 1, character)) return at;
        }
        return -1;
    }
    bool markupSpace(qsizetype at) const { return chars[at].isSpace() && !escaped[at]; }
};

Scanned Scan(const QString& text) {
    static const QString kEscapable = QStringLiteral("~=#{}:\\");
    Scanned scanned;
    scanned.chars.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        QChar character = text[at];
        bool escaped = false;
        if (character == u'\\' && at + 1 < text.size()) {
            const QChar following = text[at + 1];
            if (kEscapable.contains(following)) {
                character = following;
                escaped = true;
                ++at;
            } else if (following == u'n') {
                character = u'\n';
                escaped = true;
                ++at;
            }
        }
        scanned.chars += character;
        scanned.escaped.append(escaped);
    }
    return scanned;
}

// The text of [from, to): unescaped white space trimmed at both ends and
// around every line break of the source, which only lays the question out;
// a "\n" escape is a line break of the text itself.
QString TextOf(const Scanned& scanned, qsizetype from, qsizetype to) {
    while (from < to && scanned.markupSpace(from)) ++from;
    while (to > from && scanned.markupSpace(to - 1)) --to;
    QString text;
    for (qsizetype at = from; at < to; ++at) {
        if (scanned.markup(at, u'\n')) {
            while (!text.isEmpty() && text.back().isSpace() && text.back() != u'\n') text.chop(1);
            text += u'\n';
            while (at + 1 < to && scanned.markupSpace(at + 1)) ++at;
            continue;
        }
        text += scanned.chars[at];
    }
    return text;
}

// A text may start with the platform's format: [html], [moodle], [plain] or
// [markdown]. HTML is turned into plain text; the others are kept as written.
QString WithoutFormat(const Scanned& scanned, qsizetype from, qsizetype to) {
    while (from < to && scanned.markupSpace(from)) ++from;
    static const QRegularExpression format(QStringLiteral("^\\[(html|moodle|plain|markdown)\\]"));
    const auto match = format.match(scanned.chars.mid(from, to - from));
    if (!match.hasMatch()) return TextOf(scanned, from, to);
    const QString text = TextOf(scanned, from + match.capturedLength(), to);
    if (match.captured(1) == u"html") return HtmlToPlainText(text);
    if (match.captured(1) == u"moodle") return HtmlToPlainText(text, HtmlLineBreaks::AsBreak);
    return text;
}

struct Answer {
    QString text;
    bool equals = false;  // "=": the correct answer of a single-answer question
    double weight = 0;    // "~%N%": percent of the mark
};

// The kind of question that an answer block other than multiple choice makes,
// by the platform's own rules, as the cause of its refusal; nothing for
// multiple choice.
std::optional<RefusalCause> OtherKind(const Scanned& scanned, qsizetype from, qsizetype to) {
    const QString block = TextOf(scanned, from, to);
    if (block.isEmpty()) return RefusalCause::GiftEssay;
    qsizetype first = from;
    while (scanned.markupSpace(first)) ++first;
    if (scanned.markup(first, u'#')) return RefusalCause::GiftNumerical;
    for (qsizetype at = from; at < to; ++at) {
        if (scanned.markup(at, u'~')) return std::nullopt;
    }
    bool equals = false;
    bool arrow = false;
    for (qsizetype at = from; at < to; ++at) {
        equals = equals || scanned.markup(at, u'=');
        arrow = arrow || (scanned.markup(at, u'-') && scanned.markup(at + 1, u'>'));
    }
    if (equals && arrow) return RefusalCause::GiftMatching;
    const qsizetype feedback = scanned.findMarkup(u'#', from, to);
    const QString truth = TextOf(scanned, from, feedback < 0 ? to : feedback);
    static const QStringList truthValues{"T", "TRUE", "F", "FALSE"};
    if (truthValues.contains(truth)) return RefusalCause::GiftTrueFalse;
    return RefusalCause::GiftShortAnswer;
}

class GiftReader : public BankReader {
  public:
    explicit GiftReader(InputText& input) : input_(input) {}

    std::optional<BankItem> next() override {
        while (true) {
            QStringList lines;
            int start = 0;
            while (const std::optional<QString> line = input_.readLine()) {
                const QString trimmed = line->trimmed();
                if (trimmed.isEmpty()) {
                    if (lines.isEmpty()) continue;
                    break;
                }
                if (trimmed.startsWith(QLatin1String("//"))) continue;
                if (lines.isEmpty()) start = input_.lineNumber();
                lines.append(*line);
            }
            if (lines.isEmpty()) return std::nullopt;
            // A category names where the platform files the questions that follow.
            if (lines.constFirst().trimmed().startsWith(QLatin1String("$CATEGORY:"))) continue;
            return Parse(lines.join(u'\n'), start);
        }
    }

  private:
    static BankItem Refuse(int line, const Refusal& refusal) {
        return {line, std::nullopt, refusal};
    }

    static BankItem Parse(const QString& source, int line) {
        const Scanned scanned = Scan(source);
        qsizetype at = 0;
        while (at < scanned.size() && scanned.markupSpace(at)) ++at;
        if (scanned.markup(at, u':') && scanned.markup(at + 1, u':')) {
            const qsizetype titleEnd = scanned.findMarkupPair(u':', at + 2);
            if (titleEnd < 0) return Refuse(line, {RefusalCause::GiftTitleNotClosed});
            at = titleEnd + 2;
        }
        const qsizetype open = scanned.findMarkup(u'{', at);
        if (open < 0) return Refuse(line, {RefusalCause::GiftDescription});
        const qsizetype close = scanned.findMarkup(u'}', open + 1);
        if (close < 0) return Refuse(line, {RefusalCause::GiftBraceNotClosed});
        if (const auto kind = OtherKind(scanned, open + 1, close)) return Refuse(line, {*kind});

        QList<Answer> answers;
        qsizetype begin = open + 1;
        while (begin < close) {
            qsizetype end = begin + 1;
            while (end < close && !scanned.markup(end, u'=') && !scanned.markup(end, u'~')) ++end;
            Answer answer;
            qsizetype textBegin = begin;
            if (scanned.markup(begin, u'=')) {
                answer.equals = true;
                answer.weight = 100;
                ++textBegin;
            } else if (scanned.markup(begin, u'~')) {
                ++textBegin;
                while (textBegin < end && scanned.markupSpace(textBegin)) ++textBegin;
                if (scanned.markup(textBegin, u'%')) {
                    const qsizetype weightEnd = scanned.findMarkup(u'%', textBegin + 1, end);
                    bool ok = false;
                    if (weightEnd >= 0) {
                        answer.weight = scanned.chars.mid(textBegin + 1, weightEnd - textBegin - 1)
                                            .toDouble(&ok);
                    }
                    if (!ok) return Refuse(line, {RefusalCause::GiftWeightNotRead});
                    textBegin = weightEnd + 1;
                }
            } else if (TextOf(scanned, begin, end).isEmpty()) {
                begin = end;  // white space before the first answer
                continue;
            }
            const qsizetype feedback = scanned.findMarkup(u'#', textBegin, end);
            answer.text = WithTextLineBreaks(
                WithoutFormat(scanned, textBegin, feedback >= 0 ? feedback : end));
            answers.append(answer);
            begin = end;
        }
        if (const auto refusal = AnswerCountRefusal(answers.size())) return Refuse(line, *refusal);

        BankQuestion question;
        QString text = WithoutFormat(scanned, at, open);
        const QString after = TextOf(scanned, close + 1, scanned.size());
        if (!after.isEmpty()) {  // a missing word: the answers fill the gap
            text += (text.isEmpty() ? QStringLiteral("_____ ") : QStringLiteral(" _____ ")) + after;
        }
        question.text = WithTextLineBreaks(text);
        // As on the platform: a question with an "=" answer has one correct answer.
        question.multiAnswer = std::none_of(answers.cbegin(), answers.cend(),
                                            [](const Answer& answer) { return answer.equals; });
        std::array<double, 4> weights{};
        for (int n = 0; n < 4; ++n) {
            question.answers[n] = answers[n].text;
            weights[std::size_t(n)] = answers[n].weight;
        }
        if (const auto refusal = MarkCorrectAnswers(question, weights, 100)) {
            return Refuse(line, *refusal);
        }
        return {line, question, std::nullopt};
    }

    InputText& input_;
};

// GIFT text for one text of a test: the markup characters and the backslash
// escaped, every line break (CR LF, LF or CR) as "\n".
QString Escape(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    if (text.startsWith(u'[')) escaped += QStringLiteral("[plain]");  // not a format name
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        switch (character.unicode()) {
            case u'\\':
            case u'~':
            case u'=':
            case u'#':
            case u'{':
            case u'}':
            case u':':
                escaped += u'\\';
                escaped += character;
                break;
            case u'\r':
                if (at + 1 < text.size() && text[at + 1] == u'\n') ++at;
                escaped += QStringLiteral("\\n");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

class GiftWriter : public TextWriter {
  public:
    using TextWriter::TextWriter;

    std::optional<Refusal> write(const BankQuestion& question, int number) override {
        if (auto refusal = CorrectCountRefusal(question, QStringLiteral("GIFT"),
                                               RefusalCause::GiftNoCorrectAnswer)) {
            return refusal;
        }
        QString text = QStringLiteral("::Вопрос %1::").arg(number);
        // The platform reads a question's texts as HTML unless told they are
        // plain; a test's "<" and "&" are characters, not markup.
        const auto hasMarkup = [](const QString& piece) {
            return piece.contains(u'<') || piece.contains(u'&');
        };
        if (hasMarkup(question.text) ||
            std::any_of(question.answers.cbegin(), question.answers.cend(), hasMarkup)) {
            if (!question.text.startsWith(u'[')) text += QStringLiteral("[plain]");
        }
        text += Escape(question.text) + QStringLiteral(" {\n");
        const QString share = ShareOfMark(question);
        for (int n = 0; n < 4; ++n) {
            const QString& answer = question.answers[n];
            text += u'\t';
            if (question.multiAnswer) {
                text += question.correct[n] ? QStringLiteral("~%") + share + u'%'
                                            : QStringLiteral("~%-100%");
            } else if (question.correct[n]) {
                text += u'=';
            } else {
                // A wrong answer whose text starts with "%" would read as a weight.
                text += answer.startsWith(u'%') ? QStringLiteral("~%0%") : QStringLiteral("~");
            }
            text += Escape(answer) + u'\n';
        }
        text += QStringLiteral("}\n\n");
        put(text);
        return std::nullopt;
    }
};

}  // namespace

std::unique_ptr<BankReader> MakeGiftReader(InputText& input) {
    return std::make_unique<GiftReader>(input);
}

std::unique_ptr<BankWriter> MakeGiftWriter(QIODevice& output, const WriterOptions&) {
    return std::make_unique<GiftWriter>(output);
}

}  // namespace banks
