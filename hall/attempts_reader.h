// One reading of a test's attempts for the hall: every attempt of its
// sources, through the item analysis that kvt results makes too. The one
// place the hall reads attempts, so that a reader that keeps what it read
// between readings can take its place.
#pragma once

#include <QStringList>
#include <vector>

#include "report/item_analysis.h"
#include "report/results_sources.h"

namespace hall {

struct ReadingRequest {
    int generation = 0;  // which test and sources it is for
    report::AttemptSources sources;
    std::vector<report::TestQuestion> questions;
};

struct Reading {
    explicit Reading(const ReadingRequest& request)
        : generation(request.generation), analysis(request.questions, false) {}

    int generation;
    report::ItemAnalysis analysis;
    report::Gathered gathered;
    QStringList problems;      // files not read, attempts whose id another file claims
    QStringList runningFiles;  // the files of attempts still running, which grow
};

class AttemptsReader {
  public:
    Reading Read(const ReadingRequest& request);
};

}  // namespace hall
