// What the hall's documents need of its window: the file dialog with the
// filter chosen, the review of a bank's problems, printing and PDF. The Qt
// window implements it; the session tests use a plain fake.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace hall {

// A file to ask for: the dialog's caption, its filter ("description|pattern"
// pairs, as qtcommon::CommonDialog takes them) and the name it offers first,
// a full path beside the test or a bare name for the user's Documents.
struct FileQuestion {
    QString caption;
    QString filter;
    QString offered;
};

// The file confirmed and the filter it was chosen under (0 the first).
struct ChosenFile {
    QString path;
    int filterIndex = 0;
};

// The problems of a bank or a test met before anything is written, for the
// teacher to read.
struct BankReview {
    QString caption;
    QStringList problems;  // "строка N: причина", in the order of the lines
    // Whether skipping the refused questions leaves something to write; when
    // not, the review can only be cancelled.
    bool writableSkipping = false;
    bool skipUnsupported = false;  // the tick as it was left last time
};

class DocumentsView {
  public:
    virtual ~DocumentsView() = default;

    // Nothing on a cancel.
    virtual std::optional<ChosenFile> askFileToOpen(const FileQuestion& question) = 0;
    virtual std::optional<ChosenFile> askFileToSave(const FileQuestion& question) = 0;

    // Shows the problems with the tick "Пропускать неподдерживаемые вопросы";
    // gives back the tick when the teacher chose "Сохранить…", nothing on
    // "Отмена".
    virtual std::optional<bool> reviewBankProblems(const BankReview& review) = 0;

    // A modal message with the error icon, and one that only informs.
    virtual void showDocumentError(const QString& text) = 0;
    virtual void showDocumentInformation(const QString& text) = 0;

    // The HTML document laid out on A4, no question row split between
    // pages, shown in a print preview from which it is printed.
    virtual void previewPrint(const QString& html, const QString& title) = 0;
    // The same layout written as a PDF file; why not, when it could not be.
    virtual std::optional<QString> writePdf(const QString& html, const QString& title,
                                            const QString& path) = 0;
};

}  // namespace hall
