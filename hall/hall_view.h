// What the hall's session needs of its window. The Qt window implements it;
// the session tests use a plain fake.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "hall/documents_view.h"

namespace hall {

// A cell of a table: its text, what sorting by its column compares (the text
// where null), and for a figure drawn as a bar its length, from -1 to 1.
struct Cell {
    QString text;
    QVariant order;
    std::optional<double> bar;

    bool operator==(const Cell&) const = default;
};

struct Table {
    QStringList headers;
    std::vector<std::vector<Cell>> rows;
};

enum class TableName {
    Questions,  // the test's questions
    Attempts,   // one row an attempt
    Analysis,   // one row a question, with its figures
};

struct HistogramBar {
    QString label;  // the range of shares, "10–20%"
    int count = 0;
};

class HallView {
  public:
    virtual ~HallView() = default;

    virtual void setTitle(const QString& title) = 0;
    // The view keeps the table it is given.
    virtual void showTable(TableName table, Table content) = 0;
    // The chosen question of the analysis, whole: its text, answers and key.
    virtual void showQuestion(const QString& text) = 0;
    // The figures of the whole test, each after its name, and what they are over.
    virtual void showFigures(const std::vector<std::pair<QString, QString>>& figures,
                             const QStringList& notes) = 0;
    virtual void showHistogram(const std::vector<HistogramBar>& bars) = 0;
    // Where the attempts were looked for, and the files that could not be read.
    virtual void showSources(const QString& text) = 0;

    // The days of the attempts shown; a null date sets no bound.
    virtual QDate fromDate() const = 0;
    virtual QDate toDate() const = 0;

    // A modal message box with the error icon and one OK button.
    virtual void showError(const QString& text, const QString& title) = 0;
    // A modal message box with the information icon and one OK button: what
    // "Подготовить папку результатов…" made.
    virtual void showMessage(const QString& text, const QString& title) = 0;

    // The open dialog. The filter is "description|pattern". It gives the full
    // path of the chosen file, or nothing on a cancel.
    virtual void setFileFilter(const QString& filter) = 0;
    virtual std::optional<QString> askOpenFileName() = 0;
    // A folder to read attempts from, or nothing on a cancel.
    virtual std::optional<QString> askFolder() = 0;

    virtual void closeWindow() = 0;

    // The documents' dialogs, printing and PDF (hall/documents_view.h).
    virtual DocumentsView& documents() = 0;
};

}  // namespace hall
