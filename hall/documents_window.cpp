/*
 * Carries out what the document commands ask of the user by means of modal dialogs over one
 * window. Opening and saving share a single CommonDialog through ask, which sets the caption and
 * filter afresh for each question. Printing and PDF both start from an HTML string, laid out by
 * the code of printed_document.
 */
#include "hall/documents_window.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "hall/bank_problems_dialog.h"
#include "hall/printed_document.h"

namespace hall {

WindowDocuments::WindowDocuments(QWidget* window, QFileDialog::Options options)
    : window_(window), dialog_(window, options) {}

std::optional<ChosenFile> WindowDocuments::ask(const FileQuestion& question,
                                               QFileDialog::AcceptMode mode) {
    dialog_.setCaption(question.caption);
    dialog_.setFilter(question.filter);
    // Opening demands a file that exists, while saving accepts a new name as well.
    const std::optional<QString> path = dialog_.ask(
        mode, mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile,
        question.offered);
    if (!path) return std::nullopt;
    // The filter index belongs to the question just answered, so it is read after the dialog has
    // closed.
    return ChosenFile{*path, dialog_.chosenFilterIndex()};
}

std::optional<ChosenFile> WindowDocuments::askFileToOpen(const FileQuestion& question) {
    return ask(question, QFileDialog::AcceptOpen);
}

std::optional<ChosenFile> WindowDocuments::askFileToSave(const FileQuestion& question) {
    return ask(question, QFileDialog::AcceptSave);
}

std::optional<bool> WindowDocuments::reviewBankProblems(const BankReview& review) {
    return ReviewBankProblems(review, window_);
}

void WindowDocuments::showDocumentError(const QString& text) {
    // The title is taken from the window at the time of the message, so window_ must not be null.
    QMessageBox::critical(window_, window_->windowTitle(), text);
}

void WindowDocuments::showDocumentInformation(const QString& text) {
    QMessageBox::information(window_, window_->windowTitle(), text);
}

void WindowDocuments::previewPrint(const QString& html, const QString& title) {
    // The preview keeps a pointer to this printer, so the printer is declared first and outlives
    // it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    SetUpPage(printer);
    QPrintPreviewDialog preview(&printer, window_);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр: %1").arg(title));
    preview.setAccessibleName(preview.windowTitle());
    // The preview can ask for the pages more than once, for example after the page setup has
    // changed, so the document is laid out anew for the printer it passes. The HTML is captured by
    // reference, which holds because exec() returns only after the preview is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&html](QPrinter* shown) { PrintedDocument(html, *shown).paint(*shown); });
    preview.exec();
}

std::optional<QString> WindowDocuments::writePdf(const QString& html, const QString& title,
                                                 const QString& path) {
    return WritePdf(html, title, path);
}

void WindowDocuments::setAnswerOnce(std::optional<QString> fileName) {
    dialog_.setAnswerOnce(std::move(fileName));
}

}  // namespace hall
