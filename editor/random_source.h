// The random source of the answer shuffle, replaceable so tests can feed it.
#pragma once

#include <memory>

namespace examforge {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Seeds the source from the system clock; the shuffle does this every time.
    virtual void SeedFromClock() = 0;
    // The next value r, uniformly distributed with 0 <= r < 1.
    virtual double Next() = 0;
};

std::unique_ptr<RandomSource> MakeClockRandomSource();

}  // namespace examforge
