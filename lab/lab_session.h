// A test served to the candidates of a lab: who joined, the questions each
// was given in their order, every answer graded here and stored before the
// reply goes out, the time each has left, and what the teacher may do.
// Qt Core only; the HTTP API and the teacher's window are over it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lab/clock.h"
#include "lab/join_guard.h"
#include "lab/lab_store.h"
#include "lab/lab_test.h"
#include "lab/refusal.h"
#include "lab/session_settings.h"

namespace lab {

// A question as a candidate sees it: the answers in the order shown.
struct ShownQuestion {
    QString text;
    std::array<QString, 4> answers;
    bool multiple = false;
};

struct ShownResult {
    qint64 right = 0;
    qint64 wrong = 0;
    QString share;
    QString mark;  // empty when the session gives no marks
};

// What a candidate's page shows now. Nothing of it tells a key before the
// attempt ends.
struct CandidateState {
    bool finished = false;
    bool cutShort = false;  // ended by the teacher before the last answer
    int number = 0;         // the question on screen, from 1
    int total = 0;
    ShownQuestion question;             // while not finished
    std::optional<qint64> secondsLeft;  // when the session has a time limit
    std::optional<ShownResult> result;  // finished, when the session shows results
};

struct Reply {
    Refusal refusal = Refusal::None;
    qint64 retryAfter = 0;  // seconds, when Locked
    QString token;          // to a join
    CandidateState state;
};

// A candidate as the teacher's window lists them.
struct CandidateRow {
    QString token;
    QString surname;
    QString name;
    QString schoolClass;
    QString address;
    int number = 0;  // the question on screen, from 1; the total once finished
    int total = 0;
    std::optional<qint64> secondsLeft;
    qint64 right = 0;  // so far
    bool finished = false;
    bool cutShort = false;
    bool seatAllowed = false;
    QString mark;  // of a finished attempt, when the session gives marks
};

class LabSession final : public QObject {
    Q_OBJECT

  public:
    // The session of the test on the port that has not ended, resumed as the
    // database holds it (its own settings, code and candidates), or a new
    // one with these settings; nothing when the database fails.
    static std::unique_ptr<LabSession> Open(LabStore& store, const Clock& clock, LabTest test,
                                            int port, const SessionSettings& settings);

    const QString& code() const { return session_.code; }
    const SessionSettings& settings() const { return session_.settings; }
    const LabTest& test() const { return test_; }
    bool resumed() const { return resumed_; }
    bool ended() const { return ended_; }
    // The questions each candidate is given.
    int total() const;

    // A candidate's requests; address is where the request came from. seat
    // is the secret the seat made once and sends with every join, empty when
    // it sent none: a join again from the same seat under the same names (its
    // reply lost) is the same attempt.
    Reply Join(const QString& address, const QString& code, const QString& surname,
               const QString& name, const QString& schoolClass, const QString& seat);
    Reply State(const QString& token);
    // marks: the positions marked, 1 to 4 as shown, each once.
    Reply Answer(const QString& token, int number, const QList<int>& marks);

    // What is kept in memory read again from the database, after a commit
    // that failed.
    void Reload();

    // The writing of an attempt's file, on any thread; true when written.
    using ExportWrite = std::function<bool()>;
    // While set, an attempt that ends hands the writing of its file here
    // instead of writing it at once; Exported is called once it is written.
    using ExportHandOff = std::function<void(const QString& token, ExportWrite write)>;
    void SetExportHandOff(ExportHandOff handOff) { handOff_ = std::move(handOff); }
    // The file of the candidate's attempt, handed off, is written.
    void Exported(const QString& token);

    // The teacher's view and operations.
    QList<CandidateRow> candidates() const;
    // Ends the attempts whose time is up.
    void CheckTime();
    // Every attempt still running is cut short and recorded; no more joins.
    void EndSession();
    // Every running attempt, or the candidate's, gets the minutes more.
    void AddMinutes(int minutes);
    void AddMinutesFor(const QString& token, int minutes);
    // The candidate may join again from another seat and go on where they were.
    void AllowOtherSeat(const QString& token);
    // The candidate's attempt is cut short if running, and their token no
    // longer valid.
    void RemoveCandidate(const QString& token);

  signals:
    void candidateChanged(const QString& token);
    void candidateRemoved(const QString& token);
    void sessionEnded();

  private:
    LabSession(LabStore& store, const Clock& clock, LabTest test, StoredSession session,
               bool resumed);

    StoredCandidate* Find(const QString& token);
    StoredCandidate* FindByName(const QString& surname, const QString& name,
                                const QString& schoolClass);
    Reply Joined(StoredCandidate& candidate);
    StoredCandidate* FindBySeat(const QString& seatHash, const QString& surname,
                                const QString& name, const QString& schoolClass);
    StoredCandidate NewCandidate(const QString& address, const QString& surname,
                                 const QString& name, const QString& schoolClass,
                                 const QString& seatHash) const;
    QDateTime Deadline(const StoredCandidate& candidate) const;
    void ExpireIfDue(StoredCandidate& candidate);
    void Finish(StoredCandidate& candidate, Ending ending, const QDateTime& time);
    void Export(StoredCandidate& candidate);
    void Store(StoredCandidate& candidate);
    CandidateState StateOf(const StoredCandidate& candidate) const;
    std::optional<qint64> SecondsLeft(const StoredCandidate& candidate) const;

    LabStore& store_;
    const Clock& clock_;
    LabTest test_;
    StoredSession session_;
    bool resumed_ = false;
    bool ended_ = false;
    JoinGuard guard_;
    std::vector<StoredCandidate> candidates_;
    ExportHandOff handOff_;
};

}  // namespace lab
