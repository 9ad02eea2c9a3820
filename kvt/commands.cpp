#include "kvt/commands.h"

#include <QFileInfo>

#include "banks/formats/line_breaks.h"
#include "banks/refusal_texts.h"
#include "banks/stored_test_file.h"
#include "kvt/input_file.h"
#include "kvt/message_place.h"
#include "kvt/output_file.h"
#include "testfile/stored_question.h"

namespace kvt {

using banks::BankItem;
using banks::BankQuestion;
using banks::BankReader;
using banks::BankWriter;
using banks::Damage;
using banks::DecodingFault;
using banks::DeviceInputText;
using banks::DeviceLines;
using banks::Refusal;
using banks::RefusalText;

namespace {

constexpr int Done = 0;
constexpr int Reported = 1;
constexpr int FileFailed = 2;

// A text under a numbered line, its later lines indented to the same place.
QString Indented(const QString& text, int indent) {
    QString result = banks::WithLfLineBreaks(text);
    result.replace(u'\n', u'\n' + QString(indent, u' '));
    return result;
}

void PrintQuestion(const BankQuestion& question, int number, bool withKey, QTextStream& out) {
    const QString head = QStringLiteral("%1. ").arg(number);
    out << head << Indented(question.text, int(head.size())) << '\n';
    out << QString(head.size(), u' ')
        << (question.multiAnswer ? QStringLiteral("(несколько верных ответов)")
                                 : QStringLiteral("(один верный ответ)"))
        << '\n';
    for (int n = 0; n < 4; ++n) {
        QString line = QString(head.size(), u' ');
        if (withKey) line += question.correct[std::size_t(n)] ? u"[+] " : u"[ ] ";
        line += QStringLiteral("%1) ").arg(n + 1);
        out << line << Indented(question.answers[std::size_t(n)], int(line.size())) << '\n';
    }
}

// What a conversion reads from besides its reader: the input's name for
// messages and, for a bank, its decoded text, which may end early on a line
// that is not in its encoding.
struct ConvertInput {
    const QString& name;
    const DeviceInputText* text = nullptr;
    bool needsQuestion = false;  // a test of no question is not written
};

void ReportNotWritten(OutputFile& output, QTextStream& errors) {
    output.cancel();
    errors << QStringLiteral("kvt: %1 не записан\n").arg(output.description());
}

// Moves every question from the reader to the writer. A question that
// either side refuses is listed with its place; unless skipping, nothing is
// written then, but every refusal is still listed. A line that is not in the
// input's encoding ends the conversion, and nothing is written.
int Convert(BankReader& reader, BankWriter& writer, OutputFile& output, const ConvertInput& input,
            bool skipUnsupported, QTextStream& errors) {
    int refused = 0;
    int number = 0;
    const QString skipped = skipUnsupported ? QStringLiteral(" (пропущен)") : QString();
    while (const std::optional<BankItem> item = reader.next()) {
        // What a reader makes of the input cut short is no question of it.
        if (input.text && input.text->fault()) break;
        std::optional<Refusal> refusal = item->refusal;
        if (item->question) {
            refusal = writer.write(*item->question, number + 1);
            if (!refusal) ++number;
        }
        if (refusal) {
            errors << PlaceOf(input.name, item->line) << RefusalText(*refusal) << skipped << '\n';
            ++refused;
        }
    }
    if (input.text && input.text->fault()) {
        const DecodingFault& fault = *input.text->fault();
        errors << PlaceOf(input.name, fault.line)
               << (fault.damage == Damage::None
                       ? QStringLiteral("текст не в кодировке %1 (другую задаёт --encoding)")
                             .arg(banks::EncodingName(fault.encoding))
                       : banks::DamageText(fault.damage))
               << '\n';
        ReportNotWritten(output, errors);
        return Reported;
    }
    if (refused > 0 && !skipUnsupported) {
        ReportNotWritten(output, errors);
        return Reported;
    }
    if (number == 0 && input.needsQuestion) {
        errors << QStringLiteral("kvt: в %1 нет ни одного вопроса, который можно записать в тест\n")
                      .arg(input.name);
        ReportNotWritten(output, errors);
        return Reported;
    }
    if (!writer.finish() || !output.commit()) {
        errors << QStringLiteral("kvt: не удалось записать %1: %2\n")
                      .arg(output.description(), output.errorString());
        return FileFailed;
    }
    if (skipUnsupported) {
        errors << QStringLiteral("kvt: вопросов записано: %1, пропущено: %2\n")
                      .arg(number)
                      .arg(refused);
    }
    return Done;
}

// The heading of a printed test unless one is given: the test's file name
// without its extension.
WriterOptions WithTitle(WriterOptions options, const QString& input) {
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
        if (!item->question) {
            errors << PlaceOf(path, item->line) << RefusalText(*item->refusal) << '\n';
            status = Reported;
            continue;
        }
        if (number > 0) out << '\n';
        PrintQuestion(*item->question, ++number, withKey, out);
    }
    return status;
}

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
            if (question.problems.empty()) ++questions;
            for (const testfile::LineProblem& problem : question.problems) {
                out << PlaceOf(path, lines.lineNumber(), problem.column)
                    << RefusalText(banks::LineRefusal(problem, question, line)) << '\n';
                reported = true;
            }
        }
        if (lines.damage() != Damage::None) {
            out << PlaceOf(path, lines.lineNumber()) << banks::DamageText(lines.damage()) << '\n';
            reported = true;
        } else if (questions == 0) {
            out << path << QStringLiteral(": в тесте нет ни одного вопроса\n");
            reported = true;
        }
    }
    return unreadable ? FileFailed : reported ? Reported : Done;
}

int ImportBank(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    InputFile file(input);
    // Telling the encoding may read the input twice.
    if (!file.open(errors, true)) return FileFailed;
    OutputFile saved(output);
    if (!saved.open(errors)) return FileFailed;
    DeviceInputText text(file.device(), options.encoding);
    const std::unique_ptr<BankReader> reader = format.makeReader(text);
    const std::unique_ptr<BankWriter> writer = banks::MakeTestFileWriter(saved.device());
    return Convert(*reader, *writer, saved, {input, &text, true}, options.skipUnsupported, errors);
}

int ExportTest(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    InputFile file(input);
    if (!file.open(errors)) return FileFailed;
    OutputFile saved(output);
    if (!saved.open(errors)) return FileFailed;
    const std::unique_ptr<BankReader> reader = banks::MakeTestFileReader(file.device());
    const std::unique_ptr<BankWriter> writer =
        format.makeWriter(saved.device(), WithTitle(options.writer, input));
    return Convert(*reader, *writer, saved, {input}, options.skipUnsupported, errors);
}

}  // namespace kvt
