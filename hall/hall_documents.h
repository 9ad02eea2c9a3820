// The documents of the hall besides its journal: the report saved as a page,
// a spreadsheet or a PDF and printed; a question bank imported into a test
// and the test exported to a bank; the question sheet printed and saved as
// PDF. What to write is decided here; the window asks for the file, lays the
// pages out and prints (DocumentsView). Each operation writes nothing when a
// dialog is cancelled, and a file it writes appears whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include "hall/documents_view.h"
#include "report/item_analysis.h"

namespace hall {

class HallDocuments {
  public:
    explicit HallDocuments(DocumentsView& view) : view_(view) {}

    // "Сохранить отчёт…": the report on the attempts at the test of
    // `testPath` (the analysis keeping the answers, for the spreadsheet), as
    // the kind of the name chosen, else of the filter chosen.
    void SaveReport(const QString& testPath, const report::ItemAnalysis& analysis);
    // "Печать…": the report's page in the print preview.
    void PrintReport(const QString& testPath, const report::ItemAnalysis& analysis);

    // "Импорт вопросов…": a bank read, its problems reviewed before anything
    // is written, the test saved. `besideFile`, unless empty, is where the
    // dialog starts.
    void ImportQuestions(const QString& besideFile);
    // "Экспорт…": the test written as a bank of the format chosen.
    void ExportTest(const QString& testPath);

    // "Печать листа…" and "Сохранить лист как PDF…": the printable sheet of
    // the test's questions.
    void PrintSheet(const QString& testPath);
    void SaveSheetAsPdf(const QString& testPath);

    // The tick "Пропускать неподдерживаемые вопросы" as last left.
    bool skipsUnsupported() const { return skipUnsupported_; }

  private:
    // The bytes of a conversion that may be written, once the teacher has
    // reviewed its problems; nothing when there is nothing to write.
    struct Converted;
    bool Review(const Converted& converted, const QString& source);
    bool Write(const QString& path, const QByteArray& bytes);
    std::optional<QString> SheetHtml(const QString& testPath);

    DocumentsView& view_;
    bool skipUnsupported_ = false;
};

}  // namespace hall
