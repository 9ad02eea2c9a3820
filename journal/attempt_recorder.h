// What the runner's session tells the journal of an attempt, in order: the
// test was opened, each question was graded, and the attempt ended with its
// results shown or was cut short. The session tests use a fake.
#pragma once

#include <QString>
#include <cstdint>

#include "journal/attempt.h"

namespace journal {

class AttemptRecorder {
  public:
    virtual ~AttemptRecorder() = default;

    // The test at testPath was opened and its first question is on screen.
    virtual void begin(const QString& testPath) = 0;
    // "Следующий вопрос" graded the question on screen.
    virtual void graded(const GradedQuestion& question) = 0;
    // The results are shown, with the share as the window shows it.
    virtual void finished(std::int64_t right, std::int64_t wrong, const QString& share) = 0;
    // Another test was opened, or the program ends, before the results.
    virtual void cutShort() = 0;
};

// Records nothing: for sessions that keep no journal.
class NoRecorder final : public AttemptRecorder {
  public:
    void begin(const QString&) override {}
    void graded(const GradedQuestion&) override {}
    void finished(std::int64_t, std::int64_t, const QString&) override {}
    void cutShort() override {}
};

}  // namespace journal
