#include "qtcommon/unbreakable_run.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace qtcommon {

qsizetype LongestUnbreakableRun(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype longest = 0;
    qsizetype start = 0;
    // The finder stands at the start and ends at the end of the text, and
    // reports -1 past the end.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - start);
        start = at;
    }
    return std::max(longest, text.size() - start);
}

}  // namespace qtcommon
