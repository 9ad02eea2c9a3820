// A DocumentsView without a window: it answers the dialogs from queues the
// test fills, and keeps what it was asked to show, print and write.
#pragma once

#include <QFile>
#include <deque>
#include <optional>
#include <vector>

#include "hall/documents_view.h"

namespace hall::testing {

class FakeDocumentsView : public DocumentsView {
  public:
    // Answers of the file dialogs in turn; nothing left is a cancel.
    std::deque<std::optional<ChosenFile>> fileAnswers;
    std::vector<FileQuestion> fileQuestions;
    // The answer of the problems' review: the tick, or nothing for "Отмена".
    std::optional<bool> reviewAnswer;
    std::vector<BankReview> reviews;
    std::vector<QString> errors;
    std::vector<QString> informations;
    struct Printed {
        QString html;
        QString title;
        QString path;  // empty for the print preview
    };
    std::vector<Printed> printed;
    std::optional<QString> pdfFailure;  // why writePdf fails, when it should

    std::optional<ChosenFile> askFileToOpen(const FileQuestion& question) override {
        return answer(question);
    }
    std::optional<ChosenFile> askFileToSave(const FileQuestion& question) override {
        return answer(question);
    }
    std::optional<bool> reviewBankProblems(const BankReview& review) override {
        reviews.push_back(review);
        return reviewAnswer;
    }
    void showDocumentError(const QString& text) override { errors.push_back(text); }
    void showDocumentInformation(const QString& text) override { informations.push_back(text); }
    void previewPrint(const QString& html, const QString& title) override {
        printed.push_back({html, title, {}});
    }
    std::optional<QString> writePdf(const QString& html, const QString& title,
                                    const QString& path) override {
        printed.push_back({html, title, path});
        if (pdfFailure) return pdfFailure;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-fake");
        return std::nullopt;
    }

  private:
    std::optional<ChosenFile> answer(const FileQuestion& question) {
        fileQuestions.push_back(question);
        if (fileAnswers.empty()) return std::nullopt;
        // Swapped out rather than copied: GCC 12 takes a copy of an optional
        // of QStrings for a read of unset memory (-Wmaybe-uninitialized).
        std::optional<ChosenFile> next;
        next.swap(fileAnswers.front());
        fileAnswers.pop_front();
        return next;
    }
};

}  // namespace hall::testing
