// A plain HallView for the session tests: keeps what the session shows, and
// answers the dialogs from queues.
#pragma once

#include <array>
#include <deque>
#include <utility>

#include "hall/hall_view.h"
#include "hall/test_support/fake_documents_view.h"

namespace hall::testing {

// Stands in for the hall's window in tests: what the session shows is kept in public fields for
// the test to read, and what it asks is answered from fields the test fills beforehand. The
// tables, question, figures, histogram and sources hold what was shown last, while errors and
// messages pile up in order. The file and folder dialogs have a queue each, and the documents'
// dialogs go to the fake view held inside.
class FakeHallView : public HallView {
  public:
    void setTitle(const QString& text) override { title = text; }
    void showTable(TableName table, Table content) override {
        // The table's enum value is its index, so it has to stay below the array's size of three.
        tables[static_cast<std::size_t>(table)] = std::move(content);
    }
    void showQuestion(const QString& text) override { question = text; }
    void showFigures(const std::vector<std::pair<QString, QString>>& shown,
                     const QStringList& notes) override {
        figures = shown;
        figureNotes = notes;
    }
    void showHistogram(const std::vector<HistogramBar>& bars) override { histogram = bars; }
    void showSources(const QString& text) override { sources = text; }
    QDate fromDate() const override { return from; }
    QDate toDate() const override { return to; }
    void showError(const QString& text, const QString&) override { errors.push_back(text); }
    void showMessage(const QString& text, const QString&) override { messages.push_back(text); }
    void setFileFilter(const QString& filter) override { fileFilter = filter; }
    std::optional<QString> askOpenFileName() override { return Next(fileAnswers); }
    std::optional<QString> askFolder() override { return Next(folderAnswers); }
    void closeWindow() override { closed = true; }
    DocumentsView& documents() override { return documentsView; }
    // The very object documents() hands out, so a test fills its answers and reads its records
    // here.
    FakeDocumentsView documentsView;

    const Table& table(TableName which) const { return tables[static_cast<std::size_t>(which)]; }
    // The text of one cell, empty where the table has no such cell.
    QString text(TableName which, std::size_t row, std::size_t column) const {
        const Table& shown = table(which);
        // The row is checked first, because the column's check reads that row. With two rows, row
        // 2 is already outside.
        if (row >= shown.rows.size() || column >= shown.rows[row].size()) return {};
        return shown.rows[row][column].text;
    }

    QString title;
    std::array<Table, 3> tables;
    QString question;
    std::vector<std::pair<QString, QString>> figures;
    QStringList figureNotes;
    std::vector<HistogramBar> histogram;
    QString sources;
    // Both dates are null until the test sets them.
    QDate from;
    QDate to;
    std::vector<QString> errors;
    std::vector<QString> messages;  // the information boxes
    QString fileFilter;
    // Answers of the dialogs, in order; nothing (a cancel) once used up.
    std::deque<QString> fileAnswers;
    std::deque<QString> folderAnswers;
    bool closed = false;

  private:
    // Takes the oldest answer off the queue, so each is given once. An empty string in the queue
    // is still an answer, not a cancel.
    static std::optional<QString> Next(std::deque<QString>& answers) {
        if (answers.empty()) return std::nullopt;
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace hall::testing
