// The Russian words of the hall's documents: the dialogs' captions and
// filters, the kinds of bank, and the messages of writing them.
#pragma once

#include <QString>
#include <span>

namespace hall {

// A kind of file the hall reads or writes: the bank format's name (as
// banks::FindBankFormat knows it), or empty for one that is no bank.
struct DocumentKind {
    const char* format;
    const char* description;              // UTF-8, as the dialog's filter says it
    const char* extension;                // without the dot; the first pattern
    const char* alsoExtension = nullptr;  // another one files of the kind have

    // Whether a file of this suffix is of the kind by its name.
    bool named(const QString& suffix) const;
};

// Banks to import, and formats to export to, in the filters' order.
std::span<const DocumentKind> ImportKinds();
std::span<const DocumentKind> ExportKinds();
// The report as a page, a spreadsheet of attempts, or a PDF file.
enum class ReportKind { Html, Csv, Pdf };
std::span<const DocumentKind> ReportKinds();

// "description (*.ext)|*.ext|..." for the file dialog.
QString FilterOf(std::span<const DocumentKind> kinds);

namespace texts {
QString SaveReportCaption();
QString ImportCaption();
QString SaveImportedCaption();
QString ExportCaption();
QString SheetPdfCaption();
QString PdfFilter();
QString ProblemsCaption();
QString ProblemLine(int line, const QString& cause);
QString NotWritten(const QString& path);
QString NotWrittenBecause(const QString& path, const QString& reason);
QString NotOpened(const QString& path, const QString& reason);
QString NoQuestionToImport(const QString& path);
QString NoQuestionInTest(const QString& path);
QString WrittenSkipping(int written, int skipped);
QString ReportTitle(const QString& testName);
QString OpenTestFirst();
QString NoTestCaption();
}  // namespace texts

}  // namespace hall
