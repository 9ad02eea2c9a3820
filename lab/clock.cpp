/*
 * Hands out one shared clock that reads the system time at each call.
 */
#include "lab/clock.h"

namespace lab {

namespace {

class Wall final : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace

const Clock& SystemClock() {
    static const Wall wall;
    return wall;
}

}  // namespace lab
