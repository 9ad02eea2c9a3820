// The counts and the share of an attempt as the runner shows them at its
// end: every question put to the candidate and not answered right is wrong,
// those the time ran out before among them.
#pragma once

#include <QString>

#include "lab/lab_store.h"
#include "lab/session_settings.h"

namespace lab {

struct AttemptResult {
    qint64 right = 0;
    qint64 wrong = 0;
    QString share;  // "66,66%"
};

AttemptResult ResultOf(const StoredCandidate& candidate);

// The mark shown with the result of a finished attempt (the time run out
// too), "5" to "2"; empty for one cut short or in a session with no marks.
QString MarkOf(const StoredCandidate& candidate, const SessionSettings& settings);

}  // namespace lab
