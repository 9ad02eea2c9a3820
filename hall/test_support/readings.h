// Waiting for the session's readings of attempts, which come from a thread
// of their own.
#pragma once

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <functional>

#include "hall/hall_session.h"

namespace hall::testing {

// Lets the readings come until `shown` holds; false if it does not within a
// bound far above any reading's time.
inline bool ShownWhen(HallSession& session, const std::function<bool()>& shown) {
    QSignalSpy spy(&session, &HallSession::attemptsShown);
    const QDeadlineTimer deadline(30000);
    while (!shown()) {
        if (deadline.hasExpired()) return false;
        spy.wait(200);
    }
    return true;
}

}  // namespace hall::testing
