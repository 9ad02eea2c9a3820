// kvt results: the attempts at a test, from its results folders and any
// further journal folders, as a teacher's report with item analysis.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

#include "report/item_analysis.h"

namespace kvt::results {

struct ResultsOptions {
    QString testPath;
    QStringList journalFolders;  // beyond the test's own results folders
    QDate from;                  // a null date sets no bound
    QDate to;
    QString output;  // a .html or .csv file; empty: the text report on `out`
    QChar delimiter = u';';
    bool includeFlagged = false;  // count the flagged attempts in the figures
};

// report::ReadTestQuestions, saying on `errors` why when the test cannot be
// read; nothing then.
std::optional<std::vector<report::TestQuestion>> ReadTestQuestions(const QString& path,
                                                                   QTextStream& errors);

// Whether kvt results can write to this file, by its suffix.
bool IsResultsOutput(const QString& path);

// 0 done; 1 some file of attempts skipped or sharing an attempt's id with
// another (each named on `errors`), or no attempt found (and no report
// written: `errors` says where it looked); 2 the test or the output could
// not be read or written.
int ReportResults(const ResultsOptions& options, QTextStream& out, QTextStream& errors);

}  // namespace kvt::results
