// The time the server goes by: the system's clock, or one a test sets and
// advances, so that a time limit runs out without waiting for it.
#pragma once

#include <QDateTime>

namespace lab {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The system's clock, in UTC.
const Clock& SystemClock();

}  // namespace lab
