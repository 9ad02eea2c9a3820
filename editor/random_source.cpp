#include "editor/random_source.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace examforge {

namespace {

// A Mersenne Twister restarted from the clock's nanoseconds at every shuffle.
class ClockRandomSource final : public RandomSource {
  public:
    void SeedFromClock() override {
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch();
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(ticks);
        engine_ = std::mt19937_64(static_cast<std::uint64_t>(nanoseconds.count()));
    }

    // The top 53 bits as a fraction: every value is a multiple of 2^-53 from
    // 0 up to 1 - 2^-53, all equally likely, never 1.
    double Next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

  private:
    std::mt19937_64 engine_{};
};

}  // namespace

std::unique_ptr<RandomSource> MakeClockRandomSource() {
    auto source = std::make_unique<ClockRandomSource>();
    source->SeedFromClock();
    return source;
}

}  // namespace examforge
