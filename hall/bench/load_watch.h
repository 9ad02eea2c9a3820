// Watching the hall's window load a test: when the table of attempts first
// paints rows, when the attempts are all shown and painted, and the longest
// time the window's event loop went without turning meanwhile.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

#include "hall/hall_window.h"

namespace hall::bench {

struct LoadTimes {
    double firstRowsMs = -1;
    double analysedMs = -1;  // the session has shown the analysis of them all
    double allShownMs = -1;
    double longestStallMs = 0;
};

// Opens `test` in the shown `window` with the page of attempts in front, as
// a dropped file opens, and runs the event loop until `attempts` attempts
// are shown and painted. Nothing if they are not within a bound far above
// any loading's time.
std::optional<LoadTimes> OpenAndWatch(HallWindow& window, const QString& test,
                                      std::size_t attempts);

}  // namespace hall::bench
