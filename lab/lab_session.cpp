/*
 * Holds one running test session: who may enter, which questions each candidate gets, the grading
 * of answers, the time limits and the end of attempts. The candidates live in one vector that
 * mirrors the database; requests look an attempt up there, end it if its time is up, then act and
 * reply with a fresh state. New rows and answers reach the store before the vector, so a refused
 * write leaves memory as it was. Attempts end through one path, which records the end, writes the
 * result file or hands that off, and signals the change. Resuming a session repairs what an
 * interrupted run left half done.
 */
#include "lab/lab_session.h"

#include <algorithm>
#include <utility>

#include "lab/attempt_export.h"
#include "lab/attempt_result.h"
#include "lab/secrets.h"
#include "qtcommon/platform/user_account.h"
#include "testfile/grading.h"

namespace lab {

namespace {

// Trims, collapses inner runs of spaces and drops case, so " De  Rossi" and "de rossi" are the
// same name.
QString Folded(const QString& text) { return text.simplified().toCaseFolded(); }

bool HasNames(const StoredCandidate& candidate, const QString& surname, const QString& name,
              const QString& schoolClass) {
    return Folded(candidate.surname) == Folded(surname) && Folded(candidate.name) == Folded(name) &&
           Folded(candidate.schoolClass) == Folded(schoolClass);
}

// The answer positions of a question, shown as the test has them or shuffled.
std::array<int, 4> AnswerOrder(bool shuffle) {
    // Entry k is the test's position of the answer shown at place k: {2, 0, 3, 1} shows the test's
    // third answer first.
    std::array<int, 4> order{0, 1, 2, 3};
    if (shuffle) {
        // The copy below has no bound of its own, so the drawn order must not hold more than the
        // array's four entries.
        const std::vector<int> drawn = RandomOrder(4);
        std::copy(drawn.begin(), drawn.end(), order.begin());
    }
    return order;
}

}  // namespace

std::unique_ptr<LabSession> LabSession::Open(LabStore& store, const Clock& clock, LabTest test,
                                             int port, const SessionSettings& settings) {
    // The test's path and the port together are the key of a running session, so both must be the
    // same as before for it to be found.
    if (auto running = store.RunningSession(test.path, port)) {
        std::unique_ptr<LabSession> session(
            new LabSession(store, clock, std::move(test), std::move(*running), true));
        session->candidates_ = store.Candidates(session->session_.id);
        // Attempts whose last answer was stored but not their end (the
        // server killed in between), those that ended while their file could
        // not be written, and those whose time ran out while the server was
        // down.
        for (StoredCandidate& candidate : session->candidates_) {
            // The check for no answers guards back() below: with an empty question order the two
            // sizes would match at 0.
            if (candidate.ending == Ending::Open && !candidate.answers.empty() &&
                candidate.answers.size() == candidate.questionOrder.size()) {
                // The end is the time of the last answer, not now, so the time the server was down
                // does not lengthen the attempt.
                session->Finish(candidate, Ending::Finished, candidate.answers.back().time);
            } else if (candidate.ending != Ending::Open && !candidate.exported) {
                // No hand-off is set yet at this point, so the file is written here, before the
                // session is returned.
                session->Export(candidate);
            }
        }
        // Comes after the loop, so that an attempt with every answer given is closed at its last
        // answer and not at its deadline.
        session->CheckTime();
        return session;
    }
    StoredSession stored;
    stored.testPath = test.path;
    stored.port = port;
    stored.code = NewSessionCode();
    stored.settings = settings;
    stored.started = clock.now();
    // The session is stored before the object is made, so a failure gives null and leaves no
    // session that the database does not know.
    if (!store.AddSession(stored)) return nullptr;
    return std::unique_ptr<LabSession>(
        new LabSession(store, clock, std::move(test), std::move(stored), false));
}

// The store and the clock are kept by reference and must outlive the session.
LabSession::LabSession(LabStore& store, const Clock& clock, LabTest test, StoredSession session,
                       bool resumed)
    : store_(store),
      clock_(clock),
      test_(std::move(test)),
      session_(std::move(session)),
      resumed_(resumed),
      guard_(clock) {}

// Replaces the whole vector, so pointers and references to candidates taken before the call are no
// longer valid.
void LabSession::Reload() {
    candidates_ = store_.Candidates(session_.id);
    for (const StoredCandidate& candidate : candidates_) emit candidateChanged(candidate.token);
}

int LabSession::total() const {
    const int all = static_cast<int>(test_.questions.size());
    // A draw of 0, or one as large as the test, means the whole test: of 30 questions, a draw of
    // 10 gives 10, and a draw of 0 or 40 gives 30.
    const int drawn = session_.settings.drawCount;
    return drawn > 0 && drawn < all ? drawn : all;
}

Reply LabSession::Join(const QString& address, const QString& code, const QString& surname,
                       const QString& name, const QString& schoolClass, const QString& seat) {
    Reply reply;
    if (ended_) {
        reply.refusal = Refusal::SessionEnded;
        return reply;
    }
    // Checked before the code, so a locked address is refused even with the right one, and learns
    // nothing about it.
    if (const qint64 locked = guard_.LockedFor(address); locked > 0) {
        reply.refusal = Refusal::Locked;
        reply.retryAfter = locked;
        return reply;
    }
    if (code != session_.code) {
        guard_.Failed(address);
        reply.refusal = Refusal::WrongCode;
        return reply;
    }
    const QString seatHash = SeatHash(seat);
    // Looked up before the names: a join repeated from the same seat would otherwise find its own
    // name and be refused as taken.
    if (StoredCandidate* same = FindBySeat(seatHash, surname, name, schoolClass)) {
        // The time may have run out since the first join; the reply must then show the end and not
        // a question.
        ExpireIfDue(*same);
        return Joined(*same);
    }
    // When names are not asked they are stored empty, so a search by name would take every
    // newcomer for the first candidate.
    if (session_.settings.askName) {
        if (StoredCandidate* known = FindByName(surname, name, schoolClass)) {
            if (!known->seatAllowed) {
                reply.refusal = Refusal::NameTaken;
                return reply;
            }
            // The seat they moved to is theirs now, the one they left no longer.
            known->seatAllowed = false;
            known->address = address;
            // With the new hash stored, a repeat of this join is found by seat above, though the
            // permission is already used up.
            known->seatHash = seatHash;
            Store(*known);
            emit candidateChanged(known->token);
            return Joined(*known);
        }
    }
    StoredCandidate candidate = NewCandidate(address, surname, name, schoolClass, seatHash);
    if (!store_.AddCandidate(session_.id, candidate)) {
        reply.refusal = Refusal::StoreFailed;
        return reply;
    }
    // Adding may move the vector's elements, so pointers from the Find methods must not be kept
    // across a join; the local candidate is moved from, hence back() below.
    candidates_.push_back(std::move(candidate));
    emit candidateChanged(candidates_.back().token);
    return Joined(candidates_.back());
}

Reply LabSession::Joined(StoredCandidate& candidate) {
    Reply reply;
    reply.token = candidate.token;
    reply.state = StateOf(candidate);
    return reply;
}

StoredCandidate LabSession::NewCandidate(const QString& address, const QString& surname,
                                         const QString& name, const QString& schoolClass,
                                         const QString& seatHash) const {
    StoredCandidate candidate;
    candidate.token = NewToken();
    candidate.seatHash = seatHash;
    if (session_.settings.askName) {
        candidate.surname = surname.simplified();
        candidate.name = name.simplified();
        candidate.schoolClass = schoolClass.simplified();
    }
    candidate.address = address;
    // The time limit runs from this moment, for each candidate apart.
    candidate.joined = clock_.now();
    const int all = static_cast<int>(test_.questions.size());
    // The first entries of a random order are a random draw: with 5 questions and 3 to give, 4 1 3
    // 0 2 is cut to 4 1 3, and sorted to 1 3 4 when questions are not shuffled.
    std::vector<int> order = RandomOrder(all);
    order.resize(static_cast<std::size_t>(total()));
    // Drawn at random, then put in the test's order unless that is shuffled too.
    if (!session_.settings.shuffleQuestions) std::sort(order.begin(), order.end());
    candidate.questionOrder = std::move(order);
    // One answer order for each question given, at the same index; grading and display read the
    // two lists side by side.
    for (std::size_t at = 0; at < candidate.questionOrder.size(); ++at) {
        candidate.answerOrders.push_back(AnswerOrder(session_.settings.shuffleAnswers));
    }
    return candidate;
}

Reply LabSession::State(const QString& token) {
    Reply reply;
    StoredCandidate* candidate = Find(token);
    if (!candidate) {
        reply.refusal = Refusal::UnknownToken;
        return reply;
    }
    ExpireIfDue(*candidate);
    reply.state = StateOf(*candidate);
    return reply;
}

Reply LabSession::Answer(const QString& token, int number, const QList<int>& marks) {
    Reply reply;
    StoredCandidate* candidate = Find(token);
    if (!candidate) {
        reply.refusal = Refusal::UnknownToken;
        return reply;
    }
    // Comes before the ending is tested, so an answer that arrives at or after the deadline is not
    // counted.
    ExpireIfDue(*candidate);
    const int answered = static_cast<int>(candidate->answers.size());
    // A repeat of an answer taken (its reply lost on the way) changes nothing,
    // nor does an answer after the end.
    if (candidate->ending != Ending::Open || number <= answered) {
        reply.state = StateOf(*candidate);
        return reply;
    }
    // With 3 answers taken, numbers up to 3 were dealt with above as repeats, 4 goes on, and 5 is
    // refused.
    if (number != answered + 1) {
        reply.refusal = Refusal::OutOfTurn;
        return reply;
    }
    // The count of answers taken is also the index, from 0, of the question now on screen.
    const std::size_t at = static_cast<std::size_t>(answered);
    const int index = candidate->questionOrder[at];
    const LabQuestion& question = test_.questions[static_cast<std::size_t>(index)];
    // A multiple question may be answered with no marks at all, which is then graded like any
    // other choice.
    if (!question.multiple && marks.size() != 1) {
        reply.refusal = Refusal::NoAnswerChosen;
        return reply;
    }
    // Turns places shown into the test's positions: with the order {2, 0, 3, 1}, a mark on place 1
    // sets marked[2]. Marks must be 1 to 4, since they are used as indexes unchecked.
    std::array<bool, 4> marked{};
    for (int shown : marks) {
        marked[static_cast<std::size_t>(
            candidate->answerOrders[at][static_cast<std::size_t>(shown - 1)])] = true;
    }
    // The digits follow the test's order whatever the order of the marks: with that same answer
    // order, marks 2 and 1 give "13".
    QString digits;
    for (int k = 0; k < 4; ++k) {
        if (marked[static_cast<std::size_t>(k)]) digits += QChar(u'1' + k);
    }
    const StoredAnswer answer{number, index, digits,
                              testfile::IsAnswerRight(question.multiple, question.correct, marked),
                              clock_.now()};
    // Stored first: if this fails, the answer is not in memory either, and the same number can be
    // sent again.
    if (!store_.AddAnswer(candidate->token, answer)) {
        reply.refusal = Refusal::StoreFailed;
        return reply;
    }
    candidate->answers.push_back(answer);
    if (static_cast<int>(candidate->answers.size()) == total()) {
        // Finish signals the change itself, so the signal below is for the other case alone.
        Finish(*candidate, Ending::Finished, answer.time);
    } else {
        emit candidateChanged(candidate->token);
    }
    // Built after the answer is added, so it shows the next question, or the end.
    reply.state = StateOf(*candidate);
    return reply;
}

QList<CandidateRow> LabSession::candidates() const {
    QList<CandidateRow> rows;
    for (const StoredCandidate& candidate : candidates_) {
        if (candidate.removed) continue;
        CandidateRow row;
        row.token = candidate.token;
        row.surname = candidate.surname;
        row.name = candidate.name;
        row.schoolClass = candidate.schoolClass;
        row.address = candidate.address;
        row.total = total();
        row.finished = candidate.ending != Ending::Open;
        row.cutShort = candidate.ending == Ending::CutShort;
        // While running, the answers given plus one: after 4 answers the candidate is on question
        // 5.
        row.number = row.finished ? row.total : static_cast<int>(candidate.answers.size()) + 1;
        row.secondsLeft = SecondsLeft(candidate);
        row.right = ResultOf(candidate).right;
        row.seatAllowed = candidate.seatAllowed;
        row.mark = MarkOf(candidate, session_.settings);
        rows.append(row);
    }
    return rows;
}

void LabSession::CheckTime() {
    for (StoredCandidate& candidate : candidates_) {
        if (!candidate.removed) ExpireIfDue(candidate);
    }
}

void LabSession::EndSession() {
    if (ended_) return;
    // One time for all the attempts cut short here, and for the session's own end.
    const QDateTime now = clock_.now();
    for (StoredCandidate& candidate : candidates_) {
        if (candidate.removed) continue;
        // An attempt already past its deadline ends as finished at that deadline, rather than
        // being cut short now.
        ExpireIfDue(candidate);
        if (candidate.ending == Ending::Open) Finish(candidate, Ending::CutShort, now);
    }
    ended_ = true;
    store_.EndSession(session_.id, now);
    // Comes last, when the attempts and the session are recorded: LabServer stops on this signal,
    // and commits its batch as it does.
    emit sessionEnded();
}

void LabSession::AddMinutes(int minutes) {
    for (const StoredCandidate& candidate : candidates_) AddMinutesFor(candidate.token, minutes);
}

void LabSession::AddMinutesFor(const QString& token, int minutes) {
    StoredCandidate* candidate = Find(token);
    // Without a time limit there is nothing to extend, and minutes cannot be taken away.
    if (!candidate || session_.settings.timeLimitMinutes == 0 || minutes <= 0) return;
    // Expires first, so that extra minutes cannot reopen an attempt whose time is already up but
    // which no tick has closed yet.
    ExpireIfDue(*candidate);
    if (candidate->ending != Ending::Open) return;
    candidate->extraMinutes += minutes;
    Store(*candidate);
    emit candidateChanged(token);
}

void LabSession::AllowOtherSeat(const QString& token) {
    StoredCandidate* candidate = Find(token);
    if (!candidate) return;
    // Good for one move: Join clears it when the candidate enters from the new seat.
    candidate->seatAllowed = true;
    Store(*candidate);
    emit candidateChanged(token);
}

void LabSession::RemoveCandidate(const QString& token) {
    StoredCandidate* candidate = Find(token);
    if (!candidate) return;
    ExpireIfDue(*candidate);
    // Must come before the candidate is marked removed, so that the attempt has an ending and its
    // file is written.
    if (candidate->ending == Ending::Open) Finish(*candidate, Ending::CutShort, clock_.now());
    // The entry stays in the vector and is passed over by the Find methods, so the same names can
    // join afresh.
    candidate->removed = true;
    Store(*candidate);
    emit candidateRemoved(token);
}

// The pointer is into the vector: it holds until a candidate is added or the list is reloaded.
StoredCandidate* LabSession::Find(const QString& token) {
    const auto found =
        std::find_if(candidates_.begin(), candidates_.end(), [&](const StoredCandidate& candidate) {
            return !candidate.removed && candidate.token == token;
        });
    return found == candidates_.end() ? nullptr : &*found;
}

StoredCandidate* LabSession::FindByName(const QString& surname, const QString& name,
                                        const QString& schoolClass) {
    const auto found =
        std::find_if(candidates_.begin(), candidates_.end(), [&](const StoredCandidate& candidate) {
            return !candidate.removed && HasNames(candidate, surname, name, schoolClass);
        });
    return found == candidates_.end() ? nullptr : &*found;
}

// Names not asked are empty on both sides.
StoredCandidate* LabSession::FindBySeat(const QString& seatHash, const QString& surname,
                                        const QString& name, const QString& schoolClass) {
    // Seats that sent no secret must not match one another, so an empty hash matches nobody.
    if (seatHash.isEmpty()) return nullptr;
    const auto found =
        std::find_if(candidates_.begin(), candidates_.end(), [&](const StoredCandidate& candidate) {
            return !candidate.removed && candidate.seatHash == seatHash &&
                   HasNames(candidate, surname, name, schoolClass);
        });
    return found == candidates_.end() ? nullptr : &*found;
}

// An invalid time stands for no limit, and callers test for it. Joined at 10:00 with a limit of 45
// and 5 extra minutes gives 10:50.
QDateTime LabSession::Deadline(const StoredCandidate& candidate) const {
    const int limit = session_.settings.timeLimitMinutes;
    if (limit == 0) return {};
    return candidate.joined.addSecs(qint64(limit + candidate.extraMinutes) * 60);
}

std::optional<qint64> LabSession::SecondsLeft(const StoredCandidate& candidate) const {
    const QDateTime deadline = Deadline(candidate);
    if (!deadline.isValid()) return std::nullopt;
    if (candidate.ending != Ending::Open) return 0;
    const qint64 left = clock_.now().msecsTo(deadline);
    // Rounded up, so 0 is shown once the deadline is reached and not before: 1 ms gives 1, 1000 ms
    // gives 1, and 1001 ms gives 2.
    return left <= 0 ? 0 : (left + 999) / 1000;  // a part of a second left shows as one
}

// At the deadline the attempt ends as if finished: the questions not reached
// count as wrong.
void LabSession::ExpireIfDue(StoredCandidate& candidate) {
    const QDateTime deadline = Deadline(candidate);
    // The deadline itself is already too late: the attempt stays open strictly before it.
    if (candidate.ending != Ending::Open || !deadline.isValid() || clock_.now() < deadline) return;
    // Ends at the deadline and not at the moment it was noticed, which may be a tick later, or
    // much later after a restart.
    Finish(candidate, Ending::Finished, deadline);
}

void LabSession::Finish(StoredCandidate& candidate, Ending ending, const QDateTime& time) {
    candidate.ending = ending;
    candidate.ended = time;
    // The end is stored before the file is written: if the server dies in between, Open finds an
    // ended attempt not yet exported and writes the file then.
    Store(candidate);
    Export(candidate);
    emit candidateChanged(candidate.token);
}

void LabSession::Export(StoredCandidate& candidate) {
    // The attempt as it ended, and the test, which stays as it is while the
    // session lasts.
    ExportWrite write = [&test = test_, attempt = candidate,
                         mark = MarkOf(candidate, session_.settings),
                         login = examforge::CurrentUserAccount().login] {
        // An empty result from ExportAttempt counts as not written. The closure has its own copy
        // of the attempt, so later changes to the vector do not touch it, but it refers to the
        // session's test and must run while the session exists.
        return !ExportAttempt(test, attempt, mark, login).isEmpty();
    };
    // The attempt stays marked as not exported until Exported comes with its token; a token is
    // passed since a reference into the vector might not last.
    if (handOff_) {
        handOff_(candidate.token, std::move(write));
        return;
    }
    // After a failed write the mark stays unset, and the file is tried again when the session is
    // next resumed.
    if (!write()) return;
    candidate.exported = true;
    Store(candidate);
}

// Also of a candidate removed since: the file is there.
void LabSession::Exported(const QString& token) {
    for (StoredCandidate& candidate : candidates_) {
        if (candidate.token != token) continue;
        candidate.exported = true;
        Store(candidate);
    }
}

void LabSession::Store(StoredCandidate& candidate) { store_.UpdateCandidate(candidate); }

CandidateState LabSession::StateOf(const StoredCandidate& candidate) const {
    CandidateState state;
    state.total = total();
    state.secondsLeft = SecondsLeft(candidate);
    if (candidate.ending != Ending::Open) {
        state.finished = true;
        state.cutShort = candidate.ending == Ending::CutShort;
        state.number = state.total;
        // An attempt cut short shows no result, even in a session that shows results.
        if (session_.settings.showResult && !state.cutShort) {
            const AttemptResult result = ResultOf(candidate);
            state.result = ShownResult{result.right, result.wrong, result.share,
                                       MarkOf(candidate, session_.settings)};
        }
        return state;
    }
    // An open attempt has fewer answers than questions, since the last answer finishes it, so this
    // index is within the order.
    const std::size_t at = candidate.answers.size();
    state.number = static_cast<int>(at) + 1;
    const LabQuestion& question =
        test_.questions[static_cast<std::size_t>(candidate.questionOrder[at])];
    state.question.text = question.text;
    state.question.multiple = question.multiple;
    // The same mapping by which Answer reads the marks back; the two must agree, or the wrong
    // answers would be graded.
    for (std::size_t k = 0; k < 4; ++k) {
        state.question.answers[k] =
            question.answers[static_cast<std::size_t>(candidate.answerOrders[at][k])];
    }
    return state;
}

}  // namespace lab
