/*
 * Derives an attempt's counts, share and mark from the stored answers and the questions put.
 */
#include "lab/attempt_result.h"

#include <algorithm>

#include "journal/general_number.h"

namespace lab {

AttemptResult ResultOf(const StoredCandidate& candidate) {
    AttemptResult result;
    result.right = std::count_if(candidate.answers.begin(), candidate.answers.end(),
                                 [](const StoredAnswer& answer) { return answer.right; });
    // Taken from the questions put, not the answers given: 10 put, 7 answered and 6 right make 4
    // wrong.
    result.wrong = static_cast<qint64>(candidate.questionOrder.size()) - result.right;
    // The decimal comma of the Russian the candidates read.
    result.share = journal::ShareText(result.right, result.wrong, QStringLiteral(","));
    return result;
}

QString MarkOf(const StoredCandidate& candidate, const SessionSettings& settings) {
    if (candidate.ending != Ending::Finished) return {};
    const AttemptResult result = ResultOf(candidate);
    // The sum is again the number of questions put.
    return MarkFor(settings, result.right, result.right + result.wrong);
}

}  // namespace lab
