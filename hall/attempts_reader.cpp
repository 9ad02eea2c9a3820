#include "hall/attempts_reader.h"

#include "report/printable_text.h"
#include "report/report_texts.h"

namespace hall {

Reading AttemptsReader::Read(const ReadingRequest& request) {
    Reading reading(request);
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
         }});
    return reading;
}

}  // namespace hall
