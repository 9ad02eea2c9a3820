// A clock that stands still until the test moves it on.
#pragma once

#include "lab/clock.h"

namespace lab::testing {

class FakeClock final : public Clock {
  public:
    QDateTime now() const override { return now_; }
    void Advance(qint64 seconds) { now_ = now_.addSecs(seconds); }

  private:
    QDateTime now_ = QDateTime::fromString(QStringLiteral("2026-12-24T08:00:00Z"), Qt::ISODate);
};

}  // namespace lab::testing
