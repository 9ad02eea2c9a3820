// What the fuzzers check: a broken invariant ends the run as a crash, which
// libFuzzer saves as a finding.
#pragma once

#include <cstdlib>

namespace fuzzing {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzzing
