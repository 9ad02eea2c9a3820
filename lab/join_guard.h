// Guessing the session code is slowed down: ten wrong codes from one address
// within a minute lock that address out for a minute.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "lab/clock.h"

namespace lab {

class JoinGuard {
  public:
    explicit JoinGuard(const Clock& clock) : clock_(clock) {}

    // The seconds until the address may try again; 0 when it may now.
    qint64 LockedFor(const QString& address);
    // A wrong code came from the address.
    void Failed(const QString& address);

  private:
    struct Record {
        QList<QDateTime> failures;  // within the last minute
        QDateTime lockedUntil;
    };

    void Forget(Record& record, const QDateTime& now) const;

    const Clock& clock_;
    QHash<QString, Record> records_;
};

}  // namespace lab
