/*
 * Runs the hall's document commands: saving and printing reports, importing and exporting
 * questions, and making the question sheet. Each result is built in memory first and reaches a
 * file or the printer only after the conversion has ended and any review has been passed, so a
 * cancel or refusal leaves the disk untouched. Bank conversions go through Converted, whose
 * problems Review puts before the teacher. Dialogs and messages go through view_, and
 * skipUnsupported_ carries the teacher's tick from one review to the next.
 */
#include "hall/hall_documents.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <string_view>

#include "banks/bank_conversion.h"
#include "banks/refusal_texts.h"
#include "hall/document_texts.h"
#include "qtcommon/platform/atomic_replace.h"
#include "qtcommon/platform/readable_file.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "testfile/line_io.h"

namespace hall {

namespace {

// The name the dialog offers: beside `besideFile` with the extension given,
// else the bare name, which the dialog puts in its own start folder.
QString Offered(const QString& besideFile, const QString& extension) {
    if (besideFile.isEmpty()) return {};
    const QFileInfo file(besideFile);
    // Only the last suffix is replaced: "Физика.9А.kvt" with "html" gives "Физика.9А.html". An
    // empty extension keeps the whole name, as the import dialog wants.
    const QString name =
        extension.isEmpty() ? file.fileName() : file.completeBaseName() + u'.' + extension;
    return file.absoluteDir().filePath(name);
}

// The kind of a file chosen: the filter's when the name is of it, else the
// first whose name it has, else the filter's.
const DocumentKind& KindChosen(std::span<const DocumentKind> kinds, const ChosenFile& chosen) {
    const QString suffix = QFileInfo(chosen.path).suffix();
    // The index is brought into range before use, so an odd one from the dialog picks the nearest
    // kind; the list itself must not be empty.
    const DocumentKind& filtered =
        kinds[std::size_t(std::clamp(chosen.filterIndex, 0, int(kinds.size()) - 1))];
    // The filter goes first because kinds can share an extension: "a.txt" under the Aiken filter
    // stays Aiken, though GIFT comes earlier in the import list and takes .txt too.
    if (filtered.named(suffix)) return filtered;
    for (const DocumentKind& kind : kinds) {
        if (kind.named(suffix)) return kind;
    }
    return filtered;
}

// The kind of a file to write, the kind's extension added to a name that
// has none of its own.
const DocumentKind& KindToWrite(std::span<const DocumentKind> kinds, ChosenFile& chosen) {
    const DocumentKind& kind = KindChosen(kinds, chosen);
    // A suffix that no kind knows counts as part of the name: "итоги.v2" under the HTML filter
    // becomes "итоги.v2.html". "итоги.csv" under the same filter is left alone and written as CSV.
    if (!kind.named(QFileInfo(chosen.path).suffix())) {
        chosen.path += u'.' + QLatin1String(kind.extension);
    }
    return kind;
}

// The lookup's result is dereferenced unchecked, so this is only for kinds whose format names a
// bank, not for those of ReportKinds.
const banks::BankFormat& FormatOf(const DocumentKind& kind) {
    return *banks::FindBankFormat(QString::fromLatin1(kind.format));
}

// The view borrows the array's memory, so the array must outlive it and stay unchanged meanwhile.
std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

QString TestFileFilter() {
    return QString::fromUtf8(testfile::TestFileFilter.data(),
                             qsizetype(testfile::TestFileFilter.size()));
}

}  // namespace

// A conversion into memory, skipping what is refused so that every problem
// is listed and the rest is ready to write should the teacher skip them.
struct HallDocuments::Converted {
    banks::Conversion conversion;
    QStringList problems;
    QByteArray bytes;

    using Run = std::function<banks::Conversion(QIODevice& output, const banks::ProblemSink&)>;
    // The conversion runs to its end within the constructor, so the callers' lambdas may capture
    // their locals by reference. The buffer writes straight into bytes, which stays filled after
    // the buffer is gone.
    explicit Converted(const Run& run) {
        QBuffer output(&bytes);
        output.open(QIODevice::WriteOnly);
        conversion = run(output, [this](const banks::BankProblem& problem) {
            problems << texts::ProblemLine(problem.line, banks::RefusalText(problem.refusal));
        });
        // A decoding fault is reported apart from the refused questions, so it is added after them
        // as one more problem. That makes the list non-empty and brings up the review.
        if (conversion.fault) {
            problems << texts::ProblemLine(conversion.fault->line,
                                           banks::DecodingFaultText(*conversion.fault));
        }
    }
    // True only if the run ended with Written; having some bytes is not enough.
    bool writable() const { return conversion.end == banks::ConversionEnd::Written; }
};

// Returns whether the converted bytes may be written, having already told the teacher of any
// failure. With no problems and a finished conversion it shows nothing; with no problems but no
// result it shows an error; with problems the teacher decides.
bool HallDocuments::Review(const Converted& converted, const QString& source) {
    if (converted.problems.isEmpty()) {
        if (converted.writable()) return true;
        view_.showDocumentError(converted.conversion.end == banks::ConversionEnd::NoQuestion
                                    ? texts::NoQuestionToImport(source)
                                    : texts::NotWritten(source));
        return false;
    }
    const std::optional<bool> skip = view_.reviewBankProblems(
        {texts::ProblemsCaption(), converted.problems, converted.writable(), skipUnsupported_});
    // A cancel returns before the tick is stored, so the next review opens with the earlier one.
    if (!skip) return false;
    skipUnsupported_ = *skip;
    // Without skipping, a refused question keeps the whole file from being
    // written, as kvt keeps it.
    return skipUnsupported_ && converted.writable();
}

// Shows its own error, so callers need only stop on false.
bool HallDocuments::Write(const QString& path, const QByteArray& bytes) {
    if (examforge::WriteFileAtomically(path, Bytes(bytes))) return true;
    view_.showDocumentError(texts::NotWritten(path));
    return false;
}

void HallDocuments::SaveReport(const QString& testPath, const report::ItemAnalysis& analysis) {
    std::optional<ChosenFile> chosen =
        view_.askFileToSave({texts::SaveReportCaption(), FilterOf(ReportKinds()),
                             Offered(testPath, QStringLiteral("html"))});
    if (!chosen) return;
    // This may add an extension to the chosen path, so everything below must use chosen->path as
    // it stands afterwards.
    const DocumentKind& kind = KindToWrite(ReportKinds(), *chosen);
    // The reference points into the table behind ReportKinds, so its distance from the start is
    // the row number: the third row gives 2, which is Pdf.
    const auto reportKind = ReportKind(&kind - ReportKinds().data());
    const QString testName = QFileInfo(testPath).fileName();
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    if (reportKind == ReportKind::Csv) {
        report::WriteAttemptsCsv(analysis, u';', output);
        Write(chosen->path, bytes);
        return;
    }
    // The page serves both remaining kinds: written as it is for HTML, or passed on as the source
    // of the PDF.
    report::WriteHtmlReport(testName, analysis, output);
    if (reportKind == ReportKind::Html) {
        Write(chosen->path, bytes);
        return;
    }
    if (const std::optional<QString> why =
            view_.writePdf(QString::fromUtf8(bytes), texts::ReportTitle(testName), chosen->path)) {
        view_.showDocumentError(texts::NotWrittenBecause(chosen->path, *why));
    }
}

// Builds the same page as a saved report but hands it to the preview, with no file name asked.
void HallDocuments::PrintReport(const QString& testPath, const report::ItemAnalysis& analysis) {
    const QString testName = QFileInfo(testPath).fileName();
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    report::WriteHtmlReport(testName, analysis, output);
    view_.previewPrint(QString::fromUtf8(bytes), texts::ReportTitle(testName));
}

void HallDocuments::ImportQuestions(const QString& besideFile) {
    // The empty extension makes the dialog offer the name of besideFile unchanged, or nothing if
    // there is none.
    std::optional<ChosenFile> bank = view_.askFileToOpen(
        {texts::ImportCaption(), FilterOf(ImportKinds()), Offered(besideFile, {})});
    if (!bank) return;
    const DocumentKind& kind = KindChosen(ImportKinds(), *bank);
    QFile input;
    QString reason;
    if (!examforge::OpenForSharedReading(bank->path, input, reason)) {
        view_.showDocumentError(texts::NotOpened(bank->path, reason));
        return;
    }
    const Converted converted([&](QIODevice& output, const banks::ProblemSink& problems) {
        return banks::ImportBank(FormatOf(kind), input, banks::InputEncoding::Detect, output, true,
                                 problems);
    });
    // The review comes before the second dialog, so the teacher is not asked for a name when there
    // is nothing to save.
    if (!Review(converted, bank->path)) return;
    const std::optional<ChosenFile> test =
        view_.askFileToSave({texts::SaveImportedCaption(), TestFileFilter(),
                             Offered(bank->path, QStringLiteral("kvt"))});
    if (!test || !Write(test->path, converted.bytes)) return;
    // The counts are told only when questions were left out; a full import ends without a message.
    if (converted.conversion.refused > 0) {
        view_.showDocumentInformation(
            texts::WrittenSkipping(converted.conversion.written, converted.conversion.refused));
    }
}

void HallDocuments::ExportTest(const QString& testPath) {
    std::optional<ChosenFile> chosen =
        view_.askFileToSave({texts::ExportCaption(), FilterOf(ExportKinds()),
                             Offered(testPath, QStringLiteral("gift"))});
    if (!chosen) return;
    // Unlike an import, the target is asked for first, because the format to convert to follows
    // from the name and filter chosen.
    const DocumentKind& kind = KindToWrite(ExportKinds(), *chosen);
    QFile input;
    QString reason;
    if (!examforge::OpenForSharedReading(testPath, input, reason)) {
        view_.showDocumentError(texts::NotOpened(testPath, reason));
        return;
    }
    banks::WriterOptions options;
    options.title = QFileInfo(testPath).completeBaseName();
    options.separator = u';';
    const Converted converted([&](QIODevice& output, const banks::ProblemSink& problems) {
        return banks::ExportTest(FormatOf(kind), input, output, options, true, problems);
    });
    if (Review(converted, testPath)) Write(chosen->path, converted.bytes);
}

// On nothing, the reason has already been shown, so the callers return without a message of their
// own.
std::optional<QString> HallDocuments::SheetHtml(const QString& testPath) {
    QFile input;
    QString reason;
    if (!examforge::OpenForSharedReading(testPath, input, reason)) {
        view_.showDocumentError(texts::NotOpened(testPath, reason));
        return std::nullopt;
    }
    banks::WriterOptions options;
    options.title = QFileInfo(testPath).completeBaseName();
    // Lines that are not complete questions are left off the sheet, as the
    // runner leaves them unshown.
    const Converted converted([&](QIODevice& output, const banks::ProblemSink& problems) {
        return banks::ExportTest(*banks::FindBankFormat(QStringLiteral("html")), input, output,
                                 options, true, problems);
    });
    // The number of questions written decides here, not Review: problems do not stop the sheet and
    // are not shown, as long as one question is on it.
    if (converted.conversion.written == 0) {
        view_.showDocumentError(texts::NoQuestionInTest(testPath));
        return std::nullopt;
    }
    return QString::fromUtf8(converted.bytes);
}

void HallDocuments::PrintSheet(const QString& testPath) {
    if (const std::optional<QString> html = SheetHtml(testPath)) {
        view_.previewPrint(*html, QFileInfo(testPath).completeBaseName());
    }
}

void HallDocuments::SaveSheetAsPdf(const QString& testPath) {
    const std::optional<ChosenFile> chosen = view_.askFileToSave(
        {texts::SheetPdfCaption(), texts::PdfFilter(), Offered(testPath, QStringLiteral("pdf"))});
    if (!chosen) return;
    // The sheet is built only after a name is confirmed, so a cancel costs no conversion.
    const std::optional<QString> html = SheetHtml(testPath);
    if (!html) return;
    QString path = chosen->path;
    // Only a name with no suffix at all gets one: "лист" becomes "лист.pdf", while any suffix
    // typed is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // A value returned here means failure and holds the reason; an empty result means the file was
    // written.
    if (const std::optional<QString> why =
            view_.writePdf(*html, QFileInfo(testPath).completeBaseName(), path)) {
        view_.showDocumentError(texts::NotWrittenBecause(path, *why));
    }
}

}  // namespace hall
