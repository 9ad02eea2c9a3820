// One reading of a test's attempts for the hall: every attempt of its
// sources, through the item analysis that kvt results makes too, by the
// rules of report::GatherAttempts. The one place the hall reads attempts:
// it keeps what it read between the readings of one test, folders and days,
// so that a reading parses only the files new or changed since the last.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "journal/attempt_folder_reader.h"
#include "report/item_analysis.h"
#include "report/results_sources.h"

namespace hall {

struct ReadingRequest {
    int generation = 0;  // which test, sources and days it is for
    report::AttemptSources sources;
    std::vector<report::TestQuestion> questions;
};

// Made whole on the reading thread, then only read on the window's: its
// analysis works out the upper and lower groups when first asked, inside
// const calls, so they are worked out before it is handed over.
struct Reading {
    explicit Reading(const ReadingRequest& request)
        // The answers are kept for the spreadsheet of attempts ("Сохранить отчёт…").
        : generation(request.generation), analysis(request.questions, true) {}

    int generation;
    report::ItemAnalysis analysis;
    report::Gathered gathered;
    QStringList problems;      // files not read, attempts whose id another file claims
    QStringList runningFiles;  // the files of attempts still running, which grow
    int filesParsed = 0;       // the files this reading parsed; the rest were kept
};

class AttemptsReader {
  public:
    // Readings of one generation share what they read; another generation
    // starts afresh.
    Reading Read(const ReadingRequest& request);

  private:
    int generation_ = 0;
    QStringList folders_;
    std::unique_ptr<journal::AttemptFolderReader> folderReader_;
};

}  // namespace hall
