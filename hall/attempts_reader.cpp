/*
 * Gathers a test's attempts into one Reading and composes its tables from them. GatherAttempts is
 * given the source and the handlers, and they all fill the same local Reading. The folder reader
 * behind the source outlives the call, so a later Read with the same generation and folders goes
 * on with it.
 */
#include "hall/attempts_reader.h"

#include <QElapsedTimer>

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace hall {

namespace {

// Composes on a copy, so whoever gets the step can keep it while the reading goes on adding
// attempts to its own analysis.
std::shared_ptr<Reading> StepOf(const Reading& reading) {
    auto step = std::make_shared<Reading>(reading);
    step->complete = false;
    step->shown = ComposeAnalysis(step->analysis);
    return step;
}

}  // namespace

Reading AttemptsReader::Read(const ReadingRequest& request, const Step& step) {
    Reading reading(request);
    QElapsedTimer clock;
    clock.start();
    std::chrono::milliseconds nextStep = firstStep_;
    const report::AttemptsSource source =
        [&](const QStringList& folders,
            const std::function<void(const journal::Attempt&)>& onAttempt,
            const std::function<void(const journal::ReadFailure&)>& onSkipped) {
            // A changed folder list replaces the reader even within one generation, since a reader
            // is made for a fixed list.
            if (!folderReader_ || generation_ != request.generation || folders_ != folders) {
                generation_ = request.generation;
                folders_ = folders;
                folderReader_ = std::make_unique<journal::AttemptFolderReader>(folders, HeldBytes);
            }
            folderReader_->Read(onAttempt, onSkipped);
            reading.filesParsed = folderReader_->filesParsed();
        };
    reading.gathered = report::GatherAttempts(
        request.sources, reading.analysis,
        {[&](const journal::Attempt& attempt) {
             reading.problems << report::SameIdText(attempt.files.value(0), attempt.id,
                                                    attempt.sameIdFiles);
         },
         [&](const journal::ReadFailure& failure) {
             reading.problems << report::PrintableText(failure.file) + QStringLiteral(": ") +
                                     report::PrintableText(failure.reason);
         },
         [&](const journal::Attempt& attempt) {
             if (attempt.ending == journal::AttemptEnding::Open) {
                 reading.runningFiles << attempt.files;
             }
             if (request.steps && step && std::chrono::milliseconds(clock.elapsed()) >= nextStep) {
                 step(StepOf(reading));
                 // Counted from the end of the step, so composing cannot crowd out reading: a step
                 // begun at 200 ms that takes 300 ms puts the next at 2500 ms or later.
                 nextStep = std::chrono::milliseconds(clock.elapsed()) + StepInterval;
             }
         }},
        source);
    // The groups and the tables, worked out here rather than on the window's thread.
    reading.shown = ComposeAnalysis(reading.analysis);
    return reading;
}

}  // namespace hall
