// Where the attempts at a test are and which of them a report takes: the
// test's results folders as the runner names them, further folders of
// copies, the days asked for, and the owners that mean something.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "journal/attempt.h"
#include "journal/attempt_reader.h"
#include "report/item_analysis.h"

namespace report {

// The results folders of the test at testPath as the runner names them:
// the folder beside it, then the one in the runner's data folder. Asks for
// them under the runner's name, so call it on the program's main thread.
QStringList RunnerResultFolders(const QString& testPath);

struct AttemptSources {
    QString testName;          // the test's file name, as the attempts name it
    QStringList ownFolders;    // RunnerResultFolders: the owners of files there mean something
    QStringList extraFolders;  // copies gathered from elsewhere, owned by whoever copied them
    QDate from;                // a null date sets no bound
    QDate to;
};

// The sources of the test at testPath, with further folders and days.
AttemptSources SourcesOf(const QString& testPath, const QStringList& extraFolders = {},
                         const QDate& from = {}, const QDate& to = {});

// What the gathering met beside the attempts it took, each as it came.
struct GatheringNotes {
    // An attempt taken whose id other files claim too.
    std::function<void(const journal::Attempt&)> sameId;
    std::function<void(const journal::ReadFailure&)> readFailure;
    // Every attempt taken, once the analysis has it.
    std::function<void(const journal::Attempt&)> taken;
};

struct Gathered {
    QStringList folders;  // looked at, in order
    std::int64_t outsideDates = 0;
    std::int64_t readFailures = 0;
    std::int64_t sameIdAttempts = 0;
};

// Where the attempts of the folders come from: journal::ReadAttempts, or a
// reader that keeps what it read between readings (AttemptFolderReader).
// Called with the folders in order, it gives each attempt and each file
// refused as ReadAttempts does.
using AttemptsSource = std::function<void(
    const QStringList& folders, const std::function<void(const journal::Attempt&)>& onAttempt,
    const std::function<void(const journal::ReadFailure&)>& onSkipped)>;

// Reads every attempt of the sources into `analysis`: those of this test (by
// its name, or by a question still in it) within the days. Without `read`,
// through journal::ReadAttempts.
Gathered GatherAttempts(const AttemptSources& sources, ItemAnalysis& analysis,
                        const GatheringNotes& notes = {}, const AttemptsSource& read = {});

}  // namespace report
