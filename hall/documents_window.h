// The window's side of the hall's documents: the file dialog, the review of
// a bank's problems, the print preview and the PDF file, for the window
// that owns it.
#pragma once

#include "hall/documents_view.h"
#include "qtcommon/common_dialog.h"

class QWidget;

namespace hall {

class WindowDocuments : public DocumentsView {
  public:
    explicit WindowDocuments(QWidget* window, QFileDialog::Options options = {});

    std::optional<ChosenFile> askFileToOpen(const FileQuestion& question) override;
    std::optional<ChosenFile> askFileToSave(const FileQuestion& question) override;
    std::optional<bool> reviewBankProblems(const BankReview& review) override;
    void showDocumentError(const QString& text) override;
    void showDocumentInformation(const QString& text) override;
    void previewPrint(const QString& html, const QString& title) override;
    std::optional<QString> writePdf(const QString& html, const QString& title,
                                    const QString& path) override;

    // While set, a file asked for opening is this one, without the dialog.
    void setAnswerOnce(std::optional<QString> fileName);

  private:
    std::optional<ChosenFile> ask(const FileQuestion& question, QFileDialog::AcceptMode mode);

    QWidget* window_;
    qtcommon::CommonDialog dialog_;
};

}  // namespace hall
