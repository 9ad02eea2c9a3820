/*
 * Converts between questions and separated records of seven fields. The reader settles the
 * separator on the first line that is not empty, joins lines while a quoted field is open, passes
 * over a header if the first record is one, and checks each other record's fields before giving a
 * question. The writer puts the header out once, ahead of anything else, and quotes only the
 * fields that need it. Reader and writer depend on the same order of fields.
 */
#include "banks/formats/csv.h"

#include <QStringList>

#include "banks/formats/line_breaks.h"
#include "banks/formats/text_writer.h"

namespace banks {

namespace {

// ToItem picks fields by their position in this list and write adds them in the same order, so a
// change here must be made in both. The size is also the number of fields a record must have.
const QStringList HeaderNames = {QStringLiteral("question"), QStringLiteral("answer1"),
                                 QStringLiteral("answer2"),  QStringLiteral("answer3"),
                                 QStringLiteral("answer4"),  QStringLiteral("correct"),
                                 QStringLiteral("mode")};

// The separator of a file: the one of "," and ";" that its first line holds
// more of outside quotes.
QChar DetectSeparator(const QString& firstLine) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar character : firstLine) {
        // A doubled quote inside a field flips this twice and so changes nothing.
        if (character == u'"') quoted = !quoted;
        if (quoted) continue;
        if (character == u',') ++commas;
        if (character == u';') ++semicolons;
    }
    // A tie, or a line with neither, gives the comma. For "a,b";c;d the comma is inside quotes, so
    // two semicolons win against none.
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

class CsvReader : public BankReader {
  public:
    explicit CsvReader(InputText& input) : input_(input) {}

    std::optional<BankItem> next() override {
        while (true) {
            std::optional<QString> line = input_.readLine();
            if (!line) return std::nullopt;
            if (line->isEmpty()) continue;  // a blank line between records
            if (!separator_) separator_ = DetectSeparator(*line);
            // Taken before splitting, which may read further lines, so that a record of many lines
            // is reported where it starts.
            const int start = input_.lineNumber();
            QStringList fields;
            if (!splitRecord(*line, fields)) {
                return BankItem{start, std::nullopt, Refusal{RefusalCause::CsvQuoteNotClosed}};
            }
            const bool first = !headerSeen_;
            // Set by the first record, header or not: a later record with the same words as the
            // header is treated as a question.
            headerSeen_ = true;
            if (first && IsHeader(fields)) continue;
            return ToItem(start, fields);
        }
    }

  private:
    static bool IsHeader(const QStringList& fields) {
        if (fields.size() != HeaderNames.size()) return false;
        for (qsizetype n = 0; n < fields.size(); ++n) {
            if (fields[n].trimmed().compare(HeaderNames[n], Qt::CaseInsensitive) != 0) return false;
        }
        return true;
    }

    // Splits one record, reading further lines while a quoted field holds
    // line breaks; false when a quote is not closed before the end.
    bool splitRecord(QString line, QStringList& fields) {
        QString field;
        bool quoted = false;
        // Tells an empty field that has had its quotes from one not begun, since both leave the
        // text empty; without it a further quote could open the field again.
        bool wasQuoted = false;
        qsizetype at = 0;
        while (true) {
            // The end of a line ends the record only outside quotes. Inside them the next line,
            // even an empty one, continues the field.
            if (at == line.size()) {
                if (!quoted) break;
                std::optional<QString> more = input_.readLine();
                if (!more) return false;
                // Lines come without their ending, so the break is put back here, in one form
                // whatever the input used.
                field += kTextLineBreak;
                line = *more;
                at = 0;
                continue;
            }
            const QChar character = line[at++];
            if (quoted) {
                if (character != u'"') {
                    field += character;
                } else if (at < line.size() && line[at] == u'"') {
                    // Two quotes stand for one: "a ""b""" gives a "b", where the last quote, with
                    // no other after it, closes the field.
                    field += u'"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else if (character == *separator_) {
                fields.push_back(field);
                field.clear();
                wasQuoted = false;
            } else if (character == u'"' && field.isEmpty() && !wasQuoted) {
                quoted = true;
                wasQuoted = true;
            } else {
                field += character;
            }
        }
        // The last field has no separator after it, so it is added here; a line ending in a
        // separator thus gives an empty last field.
        fields.push_back(field);
        return true;
    }

    static BankItem ToItem(int line, const QStringList& fields) {
        BankItem item{line, std::nullopt, {}};
        if (fields.size() != HeaderNames.size()) {
            item.refusal = Refusal(RefusalCause::CsvFieldCount).withCount(int(fields.size()));
            return item;
        }
        BankQuestion question;
        question.text = fields[0];
        for (std::size_t n = 0; n < 4; ++n) question.answers[n] = fields[qsizetype(n) + 1];
        const QString mode = fields[6].trimmed();
        // Spaces around the mode are forgiven, but the refusal shows the field as it was written.
        if (mode != u"0" && mode != u"1") {
            item.refusal = Refusal(RefusalCause::ModeNotZeroOrOne).withValue(fields[6]);
            return item;
        }
        question.multiAnswer = mode == u"1";
        // "1 3" sets correct[0] and correct[2]. A repeated number changes nothing, and an empty
        // field leaves no answer marked; one bad entry, such as "5" or "x", refuses the whole
        // question.
        for (const QString& number : fields[5].split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = number.toInt(&ok);
            if (!ok || n < 1 || n > 4) {
                item.refusal = Refusal(RefusalCause::CsvCorrectNotNumbers).withValue(fields[5]);
                return item;
            }
            question.correct[std::size_t(n - 1)] = true;
        }
        item.question = question;
        return item;
    }

    InputText& input_;
    std::optional<QChar> separator_;
    bool headerSeen_ = false;
};

class CsvWriter : public TextWriter {
  public:
    CsvWriter(QIODevice& output, QChar separator) : TextWriter(output), separator_(separator) {}

    std::optional<Refusal> write(const BankQuestion& question, int) override {
        // Writing the header here and in finish means that a bank of no questions still gets one;
        // the flag keeps it from being written twice.
        writeHeader();
        QStringList correct;
        for (int n = 0; n < 4; ++n) {
            if (question.correct[std::size_t(n)]) correct.push_back(QString::number(n + 1));
        }
        QStringList fields{question.text};
        for (const QString& answer : question.answers) fields.push_back(answer);
        fields.push_back(correct.join(u' '));
        fields.push_back(question.multiAnswer ? QStringLiteral("1") : QStringLiteral("0"));
        QString record;
        for (qsizetype n = 0; n < fields.size(); ++n) {
            if (n > 0) record += separator_;
            record += quote(fields[n]);
        }
        put(record + QStringLiteral("\r\n"));
        return std::nullopt;
    }

    bool finish() override {
        writeHeader();
        return TextWriter::finish();
    }

    void writeHeader() {
        if (headerWritten_) return;
        // The BOM tells spreadsheets that the file is UTF-8.
        put(QStringLiteral("\uFEFF") + HeaderNames.join(separator_) + QStringLiteral("\r\n"));
        headerWritten_ = true;
    }

  private:
    QString quote(const QString& field) const {
        // Only these characters would be misread in a bare field. Outer spaces need no quotes, as
        // the reader keeps them in the texts.
        if (!field.contains(separator_) && !field.contains(u'"') && !field.contains(u'\n') &&
            !field.contains(u'\r')) {
            return field;
        }
        QString quoted = WithTextLineBreaks(field);  // CR LF inside a field too
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too: say "hi" becomes "say ""hi""".
        quoted.replace(u'"', QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }

    QChar separator_;
    bool headerWritten_ = false;
};

}  // namespace

std::unique_ptr<BankReader> MakeCsvReader(InputText& input) {
    return std::make_unique<CsvReader>(input);
}

std::unique_ptr<BankWriter> MakeCsvWriter(QIODevice& output, const WriterOptions& options) {
    // The separator is the only option that matters here.
    return std::make_unique<CsvWriter>(output, options.separator);
}

}  // namespace banks
