/*
 * Checks the lock a JoinGuard puts on an address after repeated failures. The tests feed it
 * through Failed, read the seconds left from LockedFor, where 0 means no lock, and move a
 * FakeClock between the two, so no test waits in real time.
 */
#include "lab/join_guard.h"

#include <gtest/gtest.h>

#include "lab/test_support/fake_clock.h"

namespace lab::testing {
namespace {

const QString Seat = QStringLiteral("192.168.1.21");
const QString Other = QStringLiteral("192.168.1.22");

TEST(JoinGuard, TenWrongCodesWithinAMinuteLockThatAddressAlone) {
    FakeClock clock;
    JoinGuard guard(clock);
    for (int failure = 0; failure < 9; ++failure) guard.Failed(Seat);
    EXPECT_EQ(guard.LockedFor(Seat), 0);
    guard.Failed(Seat);
    EXPECT_EQ(guard.LockedFor(Seat), 60);
    EXPECT_EQ(guard.LockedFor(Other), 0);
    clock.Advance(45);
    EXPECT_EQ(guard.LockedFor(Seat), 15);
    clock.Advance(15);
    EXPECT_EQ(guard.LockedFor(Seat), 0);
}

TEST(JoinGuard, FailuresOlderThanAMinuteAreForgotten) {
    FakeClock clock;
    JoinGuard guard(clock);
    for (int failure = 0; failure < 9; ++failure) guard.Failed(Seat);
    clock.Advance(60);
    // Eighteen failures by now, yet no lock: the first nine are exactly 60 seconds old and no
    // longer count.
    for (int failure = 0; failure < 9; ++failure) guard.Failed(Seat);
    EXPECT_EQ(guard.LockedFor(Seat), 0);
    guard.Failed(Seat);
    EXPECT_EQ(guard.LockedFor(Seat), 60);
}

}  // namespace
}  // namespace lab::testing
