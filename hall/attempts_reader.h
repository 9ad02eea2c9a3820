// One reading of a test's attempts for the hall: every attempt of its
// sources, through the item analysis that kvt results makes too. The one
// place the hall reads attempts, so that a reader that keeps what it read
// between readings can take its place.
#pragma once

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "hall/hall_tables.h"
#include "report/item_analysis.h"
#include "report/results_sources.h"

namespace hall {

struct ReadingRequest {
    int generation = 0;  // which test and sources it is for
    report::AttemptSources sources;
    std::vector<report::TestQuestion> questions;
    // Whether to hand over the attempts read so far as the reading goes on:
    // while the window has none of these sources yet.
    bool steps = false;
};

struct Reading {
    explicit Reading(const ReadingRequest& request)
        // The answers are kept for the spreadsheet of attempts ("Сохранить отчёт…").
        : generation(request.generation), analysis(request.questions, true) {}

    int generation;
    report::ItemAnalysis analysis;
    report::Gathered gathered;
    QStringList problems;      // files not read, attempts whose id another file claims
    QStringList runningFiles;  // the files of attempts still running, which grow
    AnalysisShown shown;       // the analysis as the window shows it
    bool complete = true;      // false: a step, the attempts read so far
};

class AttemptsReader {
  public:
    // The first step comes soon, so that the first attempts show at once; the
    // next ones seldom, as each composes every attempt read so far again.
    static constexpr std::chrono::milliseconds FirstStep{200};
    static constexpr std::chrono::milliseconds StepInterval{2000};

    explicit AttemptsReader(std::chrono::milliseconds firstStep = FirstStep)
        : firstStep_(firstStep) {}

    using Step = std::function<void(std::shared_ptr<Reading>)>;
    // Steps, where the request asks for them, are given to `step` as they are read.
    Reading Read(const ReadingRequest& request, const Step& step = {});

  private:
    std::chrono::milliseconds firstStep_;
};

}  // namespace hall
