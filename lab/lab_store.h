// The server's database: SQLite through Qt SQL, in the write-ahead journal
// with every commit on the disk before it returns, so that an answer stored
// is an answer kept. It holds the sessions, their candidates with the orders
// they were given, and every answer.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "lab/session_settings.h"

namespace lab {

struct StoredSession {
    qint64 id = 0;
    QString testPath;
    int port = 0;  // as the teacher asked for it
    QString code;
    SessionSettings settings;
    QDateTime started;
};

struct StoredAnswer {
    int number = 0;    // the position it was put at, from 1
    int question = 0;  // the question's index in the test, from 0
    QString marks;     // the answers marked, digits in the test's own order ("13")
    bool right = false;
    QDateTime time;
};

enum class Ending { Open, Finished, CutShort };

struct StoredCandidate {
    QString token;
    QString surname;
    QString name;
    QString schoolClass;
    QString address;
    QDateTime joined;
    std::vector<int> questionOrder;                // the test's indices, as put to them
    std::vector<std::array<int, 4>> answerOrders;  // for each: the test's answer shown at 1 to 4
    int extraMinutes = 0;
    Ending ending = Ending::Open;
    QDateTime ended;
    bool removed = false;
    bool seatAllowed = false;  // may go on from another seat
    bool exported = false;     // its attempt file is written
    QString seatHash;          // of the secret of the seat it joined from; empty: none given
    std::vector<StoredAnswer> answers;
};

class LabStore {
  public:
    LabStore();
    ~LabStore();
    LabStore(const LabStore&) = delete;
    LabStore& operator=(const LabStore&) = delete;

    // Opens or makes the database file; false when it cannot.
    bool Open(const QString& file);

    // The session of the test and port that has not ended, if any.
    std::optional<StoredSession> RunningSession(const QString& testPath, int port);
    // Stores a new session and gives it its id; false when it cannot.
    bool AddSession(StoredSession& session);
    bool EndSession(qint64 id, const QDateTime& time);

    // The session's candidates in the order they joined, their answers in
    // the order given.
    std::vector<StoredCandidate> Candidates(qint64 sessionId);
    bool AddCandidate(qint64 sessionId, const StoredCandidate& candidate);
    // Stores what can change of a candidate: address, minutes, ending,
    // removal, seat, its secret's hash and export.
    bool UpdateCandidate(const StoredCandidate& candidate);
    // Stores an answer; false when it cannot, or when one of that number is
    // stored already.
    bool AddAnswer(const QString& token, const StoredAnswer& answer);

    // A transaction over the writes until Commit, which syncs once for all
    // of them; false when it cannot.
    bool Begin();
    bool Commit();
    void Rollback();

  private:
    // Brings an older database's tables up to this server's.
    bool Migrate();
    bool Run(const QString& statement, const QVariantList& values);

    QString connection_;
};

}  // namespace lab
