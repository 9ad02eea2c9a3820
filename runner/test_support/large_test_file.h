// Tests of any size for the benchmark and the memory probe: multiple-answer
// questions (so a step needs no selection) with texts of a usual length.
#pragma once

#include <QString>
#include <cstdint>

namespace examdesk::bench {

void WriteLargeTest(const QString& path, std::int64_t questions);

}  // namespace examdesk::bench
