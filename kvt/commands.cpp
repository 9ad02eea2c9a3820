#include "kvt/commands.h"

#include <QFile>
#include <QSaveFile>

#include "kvt/formats/line_breaks.h"
#include "kvt/stored_test.h"
#include "testfile/stored_question.h"

namespace kvt {

namespace {

constexpr int Done = 0;
constexpr int Reported = 1;
constexpr int FileFailed = 2;

bool OpenForReading(QFile& file, QTextStream& errors) {
    if (file.open(QIODevice::ReadOnly)) return true;
    errors << QStringLiteral("kvt: не удалось открыть файл %1: %2\n")
                  .arg(file.fileName(), file.errorString());
    return false;
}

// A text under a numbered line, its later lines indented to the same place.
QString Indented(const QString& text, int indent) {
    QString result = WithLfLineBreaks(text);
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

// Moves every question from the reader to the writer. A question that
// either side refuses is listed with its place; unless skipping, nothing is
// written then, but every refusal is still listed.
int Convert(BankReader& reader, BankWriter& writer, QSaveFile& output, const QString& inputName,
            bool skipUnsupported, QTextStream& errors) {
    bool refused = false;
    int number = 0;
    const QString skipped = skipUnsupported ? QStringLiteral(" (пропущен)") : QString();
    while (const std::optional<BankItem> item = reader.next()) {
        std::optional<QString> refusal = item->refusal;
        if (item->question) {
            refusal = writer.write(*item->question, number + 1);
            if (!refusal) ++number;
        }
        if (refusal) {
            errors << PlaceOf(inputName, item->line) << *refusal << skipped << '\n';
            refused = true;
        }
    }
    if (refused && !skipUnsupported) {
        output.cancelWriting();
        output.commit();
        errors << QStringLiteral("kvt: файл %1 не записан\n").arg(output.fileName());
        return Reported;
    }
    if (!writer.finish() || !output.commit()) {
        errors << QStringLiteral("kvt: не удалось записать файл %1: %2\n")
                      .arg(output.fileName(), output.errorString());
        return FileFailed;
    }
    return Done;
}

bool OpenForWriting(QSaveFile& file, QTextStream& errors) {
    if (file.open(QIODevice::WriteOnly)) return true;
    errors << QStringLiteral("kvt: не удалось создать файл %1: %2\n")
                  .arg(file.fileName(), file.errorString());
    return false;
}

}  // namespace

int ShowTest(const QString& path, bool withKey, QTextStream& out, QTextStream& errors) {
    QFile file(path);
    if (!OpenForReading(file, errors)) return FileFailed;
    const std::unique_ptr<BankReader> reader = MakeTestFileReader(file);
    int status = Done;
    int number = 0;
    while (const std::optional<BankItem> item = reader->next()) {
        if (!item->question) {
            errors << PlaceOf(path, item->line) << item->refusal << '\n';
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
        QFile file(path);
        if (!OpenForReading(file, errors)) {
            unreadable = true;
            continue;
        }
        DeviceLines lines(file);
        QByteArray line;
        while (lines.readLine(line)) {
            const testfile::StoredQuestion question = testfile::ReadStoredQuestion(
                std::string_view(line.constData(), std::size_t(line.size())), testfile::LineCheck);
            for (const testfile::LineProblem& problem : question.problems) {
                out << PlaceOf(path, lines.lineNumber(), problem.column)
                    << DescribeLineProblem(problem, question, line) << '\n';
                reported = true;
            }
        }
    }
    return unreadable ? FileFailed : reported ? Reported : Done;
}

int ImportBank(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    QFile file(input);
    if (!OpenForReading(file, errors)) return FileFailed;
    QSaveFile saved(output);
    if (!OpenForWriting(saved, errors)) return FileFailed;
    DeviceInputText text(file, options.encoding);
    const std::unique_ptr<BankReader> reader = format.makeReader(text);
    const std::unique_ptr<BankWriter> writer = MakeTestFileWriter(saved);
    return Convert(*reader, *writer, saved, input, options.skipUnsupported, errors);
}

int ExportTest(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors) {
    QFile file(input);
    if (!OpenForReading(file, errors)) return FileFailed;
    QSaveFile saved(output);
    if (!OpenForWriting(saved, errors)) return FileFailed;
    const std::unique_ptr<BankReader> reader = MakeTestFileReader(file);
    const std::unique_ptr<BankWriter> writer = format.makeWriter(saved, options.writer);
    return Convert(*reader, *writer, saved, input, options.skipUnsupported, errors);
}

}  // namespace kvt
