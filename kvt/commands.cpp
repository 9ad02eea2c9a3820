/*
 * Carries out show, check, import and export on files already named by the command line, and turns
 * the outcome into an exit status. Show and check walk through their input and print as they go.
 * Import and export open the input, then the output, and let banks:: convert between them. Refused
 * questions reach the user through a sink during the conversion, and ConversionReport::finish then
 * commits or cancels the output.
 */
#include "kvt/commands.h"

#include <QFileInfo>

#include "banks/bank_conversion.h"
#include "banks/formats/line_breaks.h"
#include "banks/refusal_texts.h"
#include "banks/stored_test_file.h"
#include "kvt/input_file.h"
#include "kvt/message_place.h"
#include "kvt/output_file.h"
#include "testfile/stored_question.h"

namespace kvt {

using banks::BankItem;
using banks::BankProblem;
using banks::BankQuestion;
using banks::BankReader;
using banks::Conversion;
using banks::ConversionEnd;
using banks::Damage;
using banks::DeviceLines;
using banks::RefusalText;

namespace {

// These statuses are part of what --help promises to scripts, so a change here needs one in
// HelpIntroduction.
constexpr int Done = 0;
constexpr int Reported = 1;
constexpr int FileFailed = 2;

// A text under a numbered line, its later lines indented to the same place.
QString Indented(const QString& text, int indent) {
    // The first line gets no indent, since the caller has already printed what stands before it:
    // with an indent of 3, "a\nb" becomes "a\n   b".
    QString result = banks::WithLfLineBreaks(text);
    result.replace(u'\n', u'\n' + QString(indent, u' '));
    return result;
}

// The width of the head sets the indent of all that follows, so it grows with the number: 3 for
// "1. ", 4 for "10. ".
void PrintQuestion(const BankQuestion& question, int number, bool withKey, QTextStream& out) {
    const QString head = QStringLiteral("%1. ").arg(number);
    out << head << Indented(question.text, int(head.size())) << '\n';
    out << QString(head.size(), u' ')
        << (question.multiAnswer ? QStringLiteral("(несколько верных ответов)")
                                 : QStringLiteral("(один верный ответ)"))
        << '\n';
    for (int n = 0; n < 4; ++n) {
        QString line = QString(head.size(), u' ');
        // The mark is added before the indent of the answer is measured. For question 1 the later
        // lines of an answer start after 3 + 4 + 3 = 10 characters with the key and after 6
        // without it.
        if (withKey) line += question.correct[std::size_t(n)] ? u"[+] " : u"[ ] ";
        line += QStringLiteral("%1) ").arg(n + 1);
        out << line << Indented(question.answers[std::size_t(n)], int(line.size())) << '\n';
    }
}

void ReportNotWritten(OutputFile& output, QTextStream& errors) {
    output.cancel();
    errors << QStringLiteral("kvt: %1 не записан\n").arg(output.description());
}

// Says a conversion's problems as they come and then how it ended, putting
// the output in its place only when it was written.
class ConversionReport {
  public:
    ConversionReport(const QString& input, bool skipUnsupported, QTextStream& errors)
        : input_(input), skipUnsupported_(skipUnsupported), errors_(errors) {}

    // The sink holds `this`, so the report must outlive the conversion that calls it.
    banks::ProblemSink sink() {
        return [this](const BankProblem& problem) {
            errors_ << PlaceOf(input_, problem.line) << RefusalText(problem.refusal)
                    << (skipUnsupported_ ? QStringLiteral(" (пропущен)") : QString()) << '\n';
        };
    }

    int finish(const Conversion& conversion, OutputFile& output) {
        switch (conversion.end) {
            // This ending must come with a fault, which is read without a check. The hint about
            // --encoding is given only when the input is not damaged, as another encoding would
            // not mend a damaged one.
            case ConversionEnd::NotText:
                errors_ << PlaceOf(input_, conversion.fault->line)
                        << banks::DecodingFaultText(*conversion.fault)
                        << (conversion.fault->damage == Damage::None
                                ? QStringLiteral(" (другую задаёт --encoding)")
                                : QString())
                        << '\n';
                ReportNotWritten(output, errors_);
                return Reported;
            // Nothing more is said about the cause here, because the refused questions go out
            // through sink() as they are met.
            case ConversionEnd::Refused:
                ReportNotWritten(output, errors_);
                return Reported;
            case ConversionEnd::NoQuestion:
                errors_ << QStringLiteral(
                               "kvt: в %1 нет ни одного вопроса, который можно записать в тест\n")
                               .arg(input_);
                ReportNotWritten(output, errors_);
                return Reported;
            case ConversionEnd::WriteFailed:
            case ConversionEnd::Written:
                break;
        }
        // The order matters: commit() is tried only after a complete conversion, so a half-written
        // output is never put in place. A failed commit ends with the same message and status as a
        // failed write.
        if (conversion.end == ConversionEnd::WriteFailed || !output.commit()) {
            errors_ << QStringLiteral("kvt: не удалось записать %1: %2\n")
                           .arg(output.description(), output.errorString());
            return FileFailed;
        }
        // Skipped questions do not change the status: with --skip-unsupported, 10 written and 2
        // skipped still end with 0.
        if (skipUnsupported_) {
            errors_ << QStringLiteral("kvt: вопросов записано: %1, пропущено: %2\n")
                           .arg(conversion.written)
                           .arg(conversion.refused);
        }
        return Done;
    }

  private:
    // Kept by reference, so the input's name must live as long as the report.
    const QString& input_;
    bool skipUnsupported_;
    QTextStream& errors_;
};

// The heading of a printed test unless one is given: the test's file name
// without its extension.
WriterOptions WithTitle(WriterOptions options, const QString& input) {
    // An empty --title counts as none. Only the last extension is dropped, so "a.b.kvt" gives
    // "a.b"; standard input has no file name to offer, and its title stays empty.
    if (options.title.isEmpty() && input != StandardStream) {
        options.title = QFileInfo(input).completeBaseName();
    }
    return options;
}

}  // namespace

int ShowTest(const QString& path, bool withKey, QTextStream& out, QTextStream& errors) {
    InputFile file(path);
    if (!file.open(errors)) return FileFailed;
    const std::unique_ptr<BankReader> reader = banks::MakeTestFileReader(file.device());
    int status = Done;
    int number = 0;
    while (const std::optional<BankItem> item = reader->next()) {
        // An item without a question carries a refusal instead. It is reported and the reading
        // goes on, so one bad line does not hide the questions after it.
        if (!item->question) {
            errors << PlaceOf(path, item->line) << RefusalText(*item->refusal) << '\n';
            status = Reported;
            continue;
        }
        if (number > 0) out << '\n';
        // Only whole questions are counted, so after a refused line the printed number falls
        // behind the line's place in the file.
        PrintQuestion(*item->question, ++number, withKey, out);
    }
    return status;
}

// Findings go to `out`, being the result asked for, while failures to open go to `errors`. One
// unreadable file does not stop the check of the rest.
int CheckTests(const QStringList& paths, QTextStream& out, QTextStream& errors) {
    bool unreadable = false;
    bool reported = false;
    for (const QString& path : paths) {
        InputFile file(path);
        if (!file.open(errors)) {
            unreadable = true;
            continue;
        }
        DeviceLines lines(file.device());
        QByteArray line;
        int questions = 0;
        while (lines.readLine(line)) {
            const testfile::StoredQuestion question = testfile::ReadStoredQuestion(
                std::string_view(line.constData(), std::size_t(line.size())), testfile::LineCheck);
            // Only a line without problems counts as a question, so a file whose every line is
            // faulty also gets the message about having none.
            if (question.problems.empty()) ++questions;
            for (const testfile::LineProblem& problem : question.problems) {
                out << PlaceOf(path, lines.lineNumber(), problem.column)
                    << RefusalText(banks::LineRefusal(problem, question, line)) << '\n';
                reported = true;
            }
        }
        // Asked once the lines have run out. Damage takes the place of the message about no
        // questions, since the part that was read says little about the whole test.
        if (lines.damage() != Damage::None) {
            out << PlaceOf(path, lines.lineNumber()) << banks::DamageText(lines.damage()) << '\n';
            reported = true;
        } else if (questions == 0) {
            out << path << QStringLiteral(": в тесте нет ни одного вопроса\n");
            reported = true;
        }
    }
    // An unreadable file outweighs findings: one missing file and one with faulty lines give 2,
    // not 1.
    return unreadable ? FileFailed : reported ? Reported : Done;
}

int ImportBank(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    InputFile file(input);
    // Telling the encoding may read the input twice.
    if (!file.open(errors, true)) return FileFailed;
    // Opened after the input, so an input that cannot be read ends the command before the output
    // is touched.
    OutputFile saved(output);
    if (!saved.open(errors)) return FileFailed;
    ConversionReport report(input, options.skipUnsupported, errors);
    const Conversion conversion =
        banks::ImportBank(format, file.device(), options.encoding, saved.device(),
                          options.skipUnsupported, report.sink());
    return report.finish(conversion, saved);
}

int ExportTest(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    InputFile file(input);
    if (!file.open(errors)) return FileFailed;
    OutputFile saved(output);
    if (!saved.open(errors)) return FileFailed;
    ConversionReport report(input, options.skipUnsupported, errors);
    // Export alone needs a title, so the default from the input's name is filled in here and not
    // while the options are read.
    const Conversion conversion =
        banks::ExportTest(format, file.device(), saved.device(), WithTitle(options.writer, input),
                          options.skipUnsupported, report.sink());
    return report.finish(conversion, saved);
}

}  // namespace kvt
