// What the teacher sees and does while the session runs: the candidates'
// rows and their signals, minutes added, a candidate going on from another
// seat or removed, and the session ended.
#include <gtest/gtest.h>

#include "journal/attempt_reader.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace lab::testing {
namespace {

using TeacherTest = ServerFixture;

TEST_F(TeacherTest, TheRowsTellWhoIsWhereAndChangesAreSignalled) {
    SessionSettings settings;
    settings.timeLimitMinutes = 10;
    ASSERT_TRUE(Start(settings));
    LabSession& session = *server_->session();
    int changes = 0;
    // Connected before the join, so the count takes in both the join and the answer, one signal
    // each. The 90 seconds that pass add none.
    QObject::connect(&session, &LabSession::candidateChanged, [&] { ++changes; });
    const QString token =
        Join(QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("9А"));
    Answer(token, 1, {2});
    clock_.Advance(90);
    EXPECT_EQ(changes, 2);

    ASSERT_EQ(session.candidates().size(), 1);
    // Taken as a copy, a picture of the row at this moment; after the minutes are added the row
    // has to be asked for again.
    const CandidateRow row = session.candidates().front();
    EXPECT_EQ(row.token, token);
    EXPECT_EQ(row.surname, QStringLiteral("Иванов"));
    EXPECT_EQ(row.name, QStringLiteral("Иван"));
    EXPECT_EQ(row.schoolClass, QStringLiteral("9А"));
    EXPECT_EQ(row.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(row.number, 2);
    EXPECT_EQ(row.total, 3);
    // Ten minutes are 600 seconds, less the 90 that have passed.
    EXPECT_EQ(row.secondsLeft, 510);
    EXPECT_EQ(row.right, 1);
    EXPECT_FALSE(row.finished);

    session.AddMinutes(5);
    // 510 seconds and five minutes more, 300 seconds, make 810.
    EXPECT_EQ(session.candidates().front().secondsLeft, 810);
    EXPECT_EQ(changes, 3);
}

TEST_F(TeacherTest, OneOfTheSameNameGoesOnFromAnotherSeatOnlyWhenAllowed) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    const QJsonObject second = StateOf(Answer(token, 1, {2}));
    // The same person typed differently: spaces around the surname and the case of letters are
    // ignored when names are compared, in Cyrillic too.
    const QJsonObject again{{"code", server_->session()->code()},
                            {"surname", " иванов "},
                            {"name", "ИВАН"},
                            {"class", "9а"}};
    EXPECT_EQ(JoinReply(again).status, 409);

    server_->session()->AllowOtherSeat(token);
    const HttpReply moved = JoinReply(again);
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.json.value("token").toString(), token);
    // The attempt moves with its token and its progress: the new seat gets the state that followed
    // the first answer, at question 2, and not a fresh start.
    EXPECT_EQ(StateOf(moved), second);
    // Allowed once: a third seat is refused again.
    EXPECT_EQ(JoinReply(again).status, 409);
}

TEST_F(TeacherTest, ARemovedCandidateIsCutShortAndTheirTokenRefused) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    int removed = 0;
    QObject::connect(server_->session(), &LabSession::candidateRemoved, [&] { ++removed; });
    server_->session()->RemoveCandidate(token);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(server_->session()->candidates().isEmpty());
    // The token stops working at once, for reading the state as well as for answering.
    EXPECT_EQ(State(token).status, 403);
    EXPECT_EQ(Answer(token, 1, {2}).status, 403);
}

TEST_F(TeacherTest, EndingTheSessionCutsAttemptsShortAndStopsTheServer) {
    SessionSettings settings;
    settings.marks = MarkThresholds{90, 75, 50};
    ASSERT_TRUE(Start(settings));
    // One attempt is left part way and the other is finished, so that ending the session meets
    // both kinds.
    const QString running = Join(QStringLiteral("Петров"));
    const QString finished = Join(QStringLiteral("Смирнов"));
    for (int number = 1; number <= 3; ++number)
        AnswerShown(finished, StateOf(State(finished)), true);
    Answer(running, 1, {2});
    int ended = 0;
    QObject::connect(server_->session(), &LabSession::sessionEnded, [&] { ++ended; });

    server_->session()->EndSession();
    EXPECT_EQ(ended, 1);
    // The mark is the finished attempt's alone.
    for (const CandidateRow& row : server_->session()->candidates()) {
        // All three right is 100%, above the threshold of 90, and earns a 5. An attempt cut short
        // has no mark, however good its answers were.
        EXPECT_EQ(row.mark, row.cutShort ? QString() : QStringLiteral("5"))
            << row.surname.toStdString();
    }
    // Port 0 means that the server no longer listens. A request then gets no HTTP reply at all,
    // which the client gives as status 0.
    EXPECT_EQ(server_->port(), 0);
    EXPECT_EQ(State(running).status, 0);  // nothing listens

    std::vector<journal::Attempt> attempts;
    journal::ReadAttempts(
        journal::ResultFolders(testPath_),
        [&](const journal::Attempt& attempt) { attempts.push_back(attempt); },
        [](const journal::ReadFailure& failure) { ADD_FAILURE() << failure.file.toStdString(); });
    ASSERT_EQ(attempts.size(), 2u);
    int cutShort = 0;
    for (const journal::Attempt& attempt : attempts) {
        // The attempts are told apart by their ending because the order in which the files are
        // read is not relied on.
        if (attempt.ending != journal::AttemptEnding::CutShort) {
            EXPECT_EQ(attempt.mark, QStringLiteral("5"));
            EXPECT_EQ(attempt.questions.size(), 3u);
            continue;
        }
        ++cutShort;
        EXPECT_EQ(attempt.candidate.fullName, QStringLiteral("Петров Иван"));
        // As the runner's attempt cut short: the question answered alone,
        // none not reached among the wrong, and no mark.
        ASSERT_EQ(attempt.questions.size(), 1u);
        EXPECT_EQ(attempt.questions[0].line, 1);
        EXPECT_EQ(attempt.questions[0].marks, QStringLiteral("2"));
        EXPECT_TRUE(attempt.questions[0].right);
        EXPECT_EQ(attempt.mark, QString());
    }
    // Without this count the loop would also pass if neither attempt had been cut short.
    EXPECT_EQ(cutShort, 1);

    // Started again, a session that ended is a new one.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(server_->session()->resumed());
    EXPECT_TRUE(server_->session()->candidates().isEmpty());
    // The server answers again, so this is a real refusal and not the status 0 seen above: a token
    // of the ended session means nothing to the new one.
    EXPECT_EQ(State(running).status, 403);
}

}  // namespace
}  // namespace lab::testing
