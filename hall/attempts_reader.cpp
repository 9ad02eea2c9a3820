#include "hall/attempts_reader.h"

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace hall {

Reading AttemptsReader::Read(const ReadingRequest& request) {
    Reading reading(request);
    const report::AttemptsSource source =
        [&](const QStringList& folders,
            const std::function<void(const journal::Attempt&)>& onAttempt,
            const std::function<void(const journal::ReadFailure&)>& onSkipped) {
            if (!folderReader_ || generation_ != request.generation || folders_ != folders) {
                generation_ = request.generation;
                folders_ = folders;
                folderReader_ = std::make_unique<journal::AttemptFolderReader>(folders);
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
         }},
        source);
    // The groups, worked out here rather than on the window's thread.
    (void)reading.analysis.test();
    return reading;
}

}  // namespace hall
