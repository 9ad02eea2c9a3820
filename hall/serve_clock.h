// The clock examhall --serve goes by: the system's. A build with tests lets
// the page's browser tests move it on (EXAMHALL_CLOCK_OFFSET_FILE names a
// file holding the seconds to add), so that a time limit runs out without
// waiting for it; a build without tests has no such way.
#pragma once

#include "lab/clock.h"

namespace hall {

const lab::Clock& ServeClock();

}  // namespace hall
