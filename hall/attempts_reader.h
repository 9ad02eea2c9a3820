// One reading of a test's attempts for the hall: every attempt of its
// sources, through the item analysis that kvt results makes too, by the
// rules of report::GatherAttempts. The one place the hall reads attempts:
// it keeps what it read between the readings of one test, folders and days,
// so that a reading parses only the files new or changed since the last.
#pragma once

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "hall/hall_tables.h"
#include "journal/attempt_folder_reader.h"
#include "report/item_analysis.h"
#include "report/results_sources.h"

namespace hall {

struct ReadingRequest {
    int generation = 0;  // which test, sources and days it is for
    report::AttemptSources sources;
    std::vector<report::TestQuestion> questions;
    // Whether to hand over the attempts read so far as the reading goes on:
    // while the window has none of these sources yet.
    bool steps = false;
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
    AnalysisShown shown;       // the analysis as the window shows it
    bool complete = true;      // false: a step, the attempts read so far
    int filesParsed = 0;       // the files this reading parsed; the rest were kept
};

class AttemptsReader {
  public:
    // The first step comes soon, so that the first attempts show at once; the
    // next ones seldom, as each composes every attempt read so far again.
    static constexpr std::chrono::milliseconds FirstStep{200};
    static constexpr std::chrono::milliseconds StepInterval{2000};
    // The attempt files kept between readings, by their size on the disk:
    // within it a reading parses only the files that changed; past it, the
    // others are parsed again each time. Kept packed, they take some 3 % of
    // it (a 40-question attempt's 5 KB of lines in some 160 bytes): 200,000
    // such attempts in 32 MB.
    static constexpr qint64 HeldBytes = qint64{1} << 30;

    explicit AttemptsReader(std::chrono::milliseconds firstStep = FirstStep)
        : firstStep_(firstStep) {}

    using Step = std::function<void(std::shared_ptr<Reading>)>;
    // Steps, where the request asks for them, are given to `step` as they are
    // read. Readings of one generation share what they read; another
    // generation starts afresh.
    Reading Read(const ReadingRequest& request, const Step& step = {});

  private:
    std::chrono::milliseconds firstStep_;
    int generation_ = 0;
    QStringList folders_;
    std::unique_ptr<journal::AttemptFolderReader> folderReader_;
};

}  // namespace hall
