/*
 * Keeps the times of recent failures for each address, oldest first. Failed adds one and may set
 * the lock, while LockedFor reads the lock and erases a record with nothing left in it. Both share
 * one clock and one unguarded hash, so their calls must not overlap.
 */
#include "lab/join_guard.h"

namespace lab {

namespace {

inline constexpr int FailuresAllowed = 10;
inline constexpr qint64 WindowSeconds = 60;
inline constexpr qint64 LockSeconds = 60;

}  // namespace

void JoinGuard::Forget(Record& record, const QDateTime& now) const {
    while (!record.failures.isEmpty() && record.failures.front().secsTo(now) >= WindowSeconds) {
        record.failures.removeFirst();
    }
}

qint64 JoinGuard::LockedFor(const QString& address) {
    const auto found = records_.find(address);
    if (found == records_.end()) return 0;
    const QDateTime now = clock_.now();
    Record& record = *found;
    Forget(record, now);
    if (record.lockedUntil.isValid() && now < record.lockedUntil) {
        // At least 1, since secsTo drops fractions: 400 ms left would give 0, which means
        // unlocked.
        return qMax<qint64>(1, now.secsTo(record.lockedUntil));
    }
    if (record.failures.isEmpty()) records_.erase(found);
    return 0;
}

void JoinGuard::Failed(const QString& address) {
    const QDateTime now = clock_.now();
    Record& record = records_[address];
    Forget(record, now);
    record.failures.append(now);
    if (record.failures.size() >= FailuresAllowed) {
        record.lockedUntil = now.addSecs(LockSeconds);
        // Emptied, so the next lock takes ten new failures.
        record.failures.clear();
    }
}

}  // namespace lab
