// The server over real HTTP on the loopback: joining, answering, a retry, a
// reload, the time running out, the result and its mark, the server started
// again, and the attempt in the journal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "journal/attempt_reader.h"
#include "lab/attempt_export.h"
#include "lab/lab_store.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace lab::testing {
namespace {

using ServerTest = ServerFixture;

// Reads back every attempt recorded for the test file. A result that cannot be read fails the test
// at once, so a damaged file is not mistaken for one that was never written.
std::vector<journal::Attempt> AttemptsOf(const QString& testPath) {
    std::vector<journal::Attempt> attempts;
    journal::ReadAttempts(
        journal::ResultFolders(testPath),
        [&](const journal::Attempt& attempt) { attempts.push_back(attempt); },
        [](const journal::ReadFailure& failure) { ADD_FAILURE() << failure.file.toStdString(); });
    return attempts;
}

TEST_F(ServerTest, TheSessionAndThePageAreServed) {
    ASSERT_TRUE(Start());
    const HttpReply session = client_->Get(QStringLiteral("/api/session"));
    EXPECT_EQ(session.status, 200);
    EXPECT_EQ(session.json.value("title").toString(), QStringLiteral("Физика 9А"));
    EXPECT_TRUE(session.json.value("askName").toBool());
    // Without a limit the field must be present and null: QJsonValue::isNull is false for a field
    // that is missing.
    EXPECT_TRUE(session.json.value("timeLimitMinutes").isNull());
    EXPECT_EQ(session.json.value("total").toInt(), 3);
    const HttpReply page = client_->Get(QStringLiteral("/"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<html")) << page.body.toStdString();
    EXPECT_EQ(client_->Get(QStringLiteral("/nothing")).status, 404);
    EXPECT_EQ(client_->Get(QStringLiteral("/api/join")).status, 404);  // a POST only
}

TEST_F(ServerTest, TenWrongCodesLockTheAddressForAMinute) {
    ASSERT_TRUE(Start());
    const QString code = server_->session()->code();
    EXPECT_EQ(code.size(), 6);
    // The session may itself have drawn 000000, and then 000001 is sent, so the code is wrong
    // whatever was drawn.
    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    const QJsonObject names{{"surname", "Петров"}, {"name", "Пётр"}, {"class", "9Б"}};
    auto with = [&](const QString& given) {
        QJsonObject body = names;
        body.insert("code", given);
        return body;
    };
    // The tenth wrong code is still answered 403. The lock it sets shows only from the next
    // request on.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        const HttpReply reply = JoinReply(with(wrong));
        EXPECT_EQ(reply.status, 403) << attempt;
        EXPECT_EQ(reply.json.value("error").toString(), QStringLiteral("Неверный код сессии."));
    }
    // Locked: the right code too is refused until the minute is over.
    const HttpReply locked = JoinReply(with(code));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.json.value("retryAfter").toInt(), 60);
    // The clock stops one second short of the minute, then completes it. The joins refused while
    // locked do not lengthen the lock, or the one at 60 seconds would fail too.
    clock_.Advance(59);
    EXPECT_EQ(JoinReply(with(code)).status, 429);
    clock_.Advance(1);
    const HttpReply joined = JoinReply(with(code));
    EXPECT_EQ(joined.status, 200);
    EXPECT_EQ(joined.json.value("token").toString().size(), 32);
}

TEST_F(ServerTest, AnswersAreGradedHereAndTheResultShownWithItsMark) {
    SessionSettings settings;
    settings.marks = MarkThresholds{90, 75, 50};
    ASSERT_TRUE(Start(settings));
    const QString token = Join();
    // The state is kept because AnswerShown takes the question as it was put to the candidate, and
    // each reply to an answer brings the next state.
    QJsonObject state = StateOf(State(token));
    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("question"));
    EXPECT_EQ(state.value("number").toInt(), 1);
    EXPECT_EQ(state.value("total").toInt(), 3);
    EXPECT_EQ(state.value("question").toObject().value("text").toString(),
              QStringLiteral("Столица Франции?"));

    state = StateOf(AnswerShown(token, state, true));  // single, right
    EXPECT_TRUE(state.value("question").toObject().value("multiple").toBool());
    // The marks are the places of the answers counted from 1, so 1 and 3 stand for the texts "2"
    // and "4".
    state = StateOf(Answer(token, 2, {1, 3}));  // multiple, right: "2" and "4"
    EXPECT_EQ(state.value("number").toInt(), 3);
    // A single answer takes one mark, no more and no less.
    EXPECT_EQ(Answer(token, 3, {}).status, 400);
    // A refused answer does not use up the question: after both refusals number 3 is still open
    // and takes the answer below.
    EXPECT_EQ(Answer(token, 3, {1, 4}).status, 400);
    state = StateOf(Answer(token, 3, {1}));  // single, wrong

    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
    EXPECT_FALSE(state.value("cutShort").toBool());
    const QJsonObject result = state.value("result").toObject();
    EXPECT_EQ(result.value("right").toInt(), 2);
    EXPECT_EQ(result.value("wrong").toInt(), 1);
    // Two right of three is 66.666...%, and the share is cut after two digits, not rounded up to
    // 66,67%.
    EXPECT_EQ(result.value("share").toString(), QStringLiteral("66,66%"));
    // 66.66 is below the threshold of 75 and not below 50, which gives a 3.
    EXPECT_EQ(result.value("mark").toString(), QStringLiteral("3"));
    // The attempt's file keeps the mark the candidate saw.
    const auto attempts = AttemptsOf(testPath_);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].mark, QStringLiteral("3"));
}

TEST_F(ServerTest, TheResultIsNotShownWhenTheSessionHidesIt) {
    SessionSettings settings;
    settings.showResult = false;
    ASSERT_TRUE(Start(settings));
    const QString token = Join();
    // The state is asked for anew on each turn, since the answer must fit the question now being
    // put.
    for (int number = 1; number <= 3; ++number) {
        AnswerShown(token, StateOf(State(token)), true);
    }
    const QJsonObject state = StateOf(State(token));
    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
    // The field stays in the reply as null; a missing one would fail here.
    EXPECT_TRUE(state.value("result").isNull());
    // Hiding the result touches only what the candidate is told: the answers are graded all the
    // same and the session's row counts three right.
    EXPECT_EQ(server_->session()->candidates().front().right, 3);
}

TEST_F(ServerTest, ARetryIsCountedOnceAndAReloadGoesOn) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    const HttpReply first = Answer(token, 1, {2});
    // The retry carries another answer on purpose. The first was right and this one is wrong, so
    // equal replies and the count of one right below show that the first answer stands.
    const HttpReply again = Answer(token, 1, {1});  // its reply lost, sent again
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(State(token).body, first.body);      // a reload shows the same question
    // The attempt stands at question 2, so an answer to question 3 conflicts with it and must
    // change nothing, as the number checked next shows.
    EXPECT_EQ(Answer(token, 3, {4}).status, 409);  // not yet put
    EXPECT_EQ(server_->session()->candidates().front().number, 2);
    // A multiple-answer question may be left with no mark: it is wrong.
    const HttpReply none = Answer(token, 2, {});
    EXPECT_EQ(StateOf(none).value("number").toInt(), 3) << none.body.toStdString();
    // The one right answer is that of question 1; the empty answer to question 2 moved the attempt
    // on without adding to it.
    EXPECT_EQ(server_->session()->candidates().front().right, 1);
    // A token that no one has is refused.
    EXPECT_EQ(State(QString(32, u'0')).status, 403);
}

TEST_F(ServerTest, AtTheTimeLimitTheAttemptEndsAndWhatWasNotReachedIsWrong) {
    SessionSettings settings;
    settings.timeLimitMinutes = 1;
    settings.marks = MarkThresholds{90, 75, 50};
    ASSERT_TRUE(Start(settings));
    const QString token = Join();
    // The fake clock has not moved since the join, so the whole minute is left even after an
    // answer.
    EXPECT_EQ(StateOf(Answer(token, 1, {2})).value("secondsLeft").toInt(), 60);
    clock_.Advance(30);
    EXPECT_EQ(StateOf(State(token)).value("secondsLeft").toInt(), 30);
    // 30 and 30 seconds make exactly the limit of 60, and at that moment the time is already up.
    clock_.Advance(30);
    // The late answer would have been right. It is not counted, but the reply is still a state,
    // now finished, so the candidate goes straight to the result.
    const QJsonObject state = StateOf(Answer(token, 2, {1, 3}));  // too late
    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
    EXPECT_EQ(state.value("secondsLeft").toInt(), 0);
    const QJsonObject result = state.value("result").toObject();
    EXPECT_EQ(result.value("right").toInt(), 1);
    // The late question 2 and the unseen question 3 both count as wrong. One right of three is
    // 33.33%, below the lowest threshold of 50, and so the mark is 2.
    EXPECT_EQ(result.value("wrong").toInt(), 2);
    EXPECT_EQ(result.value("mark").toString(), QStringLiteral("2"));

    const auto attempts = AttemptsOf(testPath_);
    ASSERT_EQ(attempts.size(), 1u);
    // Running out of time is an ordinary end, not an attempt cut short, and therefore the file
    // holds all three questions and a mark.
    EXPECT_EQ(attempts[0].ending, journal::AttemptEnding::Finished);
    EXPECT_EQ(attempts[0].mark, QStringLiteral("2"));  // of every question, as shown
    EXPECT_EQ(attempts[0].end.toUTC(), clock_.now());
    ASSERT_EQ(attempts[0].questions.size(), 3u);
    // A question not reached keeps its place in the file with empty marks, so that the number of
    // questions there agrees with the share.
    EXPECT_EQ(attempts[0].questions[1].marks, QString());  // not reached
    EXPECT_FALSE(attempts[0].questions[1].right);
}

TEST_F(ServerTest, StartedAgainTheSessionGoesOnFromItsDatabase) {
    ASSERT_TRUE(Start());
    const QString code = server_->session()->code();
    const QString token = Join();
    // This reply is kept as the measure for the restarted server, which must give the same bytes
    // for a reload and for a retry.
    const HttpReply second = Answer(token, 1, {2});
    // The database keeps the write-ahead journal beside it.
    EXPECT_TRUE(QFileInfo::exists(DatabasePath(dataFolder_) + QStringLiteral("-wal")));
    Drop();

    // Settings given again do not change a session resumed.
    SessionSettings other;
    other.showResult = false;
    ASSERT_TRUE(Start(other));
    EXPECT_TRUE(server_->session()->resumed());
    EXPECT_EQ(server_->session()->code(), code);
    // The session was begun with the default, which shows the result. The false given at the
    // restart must not replace the stored setting.
    EXPECT_TRUE(server_->session()->settings().showResult);
    EXPECT_EQ(State(token).body, second.body);
    // The first answer, 2, was right and this one is wrong. The same reply shows that the
    // restarted server knows question 1 as answered and does not grade it again.
    EXPECT_EQ(Answer(token, 1, {1}).body, second.body);  // the retry after the restart
    ASSERT_EQ(server_->session()->candidates().size(), 1);
    EXPECT_EQ(server_->session()->candidates().front().surname, QStringLiteral("Иванов"));
    Drop();

    // The database is opened directly once the server is dropped, to see what was really stored
    // and not what the session reports.
    LabStore store;
    ASSERT_TRUE(store.Open(DatabasePath(dataFolder_)));
    const auto session = store.RunningSession(testPath_, 0);
    ASSERT_TRUE(session);
    const auto candidates = store.Candidates(session->id);
    ASSERT_EQ(candidates.size(), 1u);
    // One stored answer after two sent: the retry neither added a row nor replaced the marks,
    // which are still those of the first.
    ASSERT_EQ(candidates[0].answers.size(), 1u);
    EXPECT_EQ(candidates[0].answers[0].marks, QStringLiteral("2"));
    EXPECT_TRUE(candidates[0].answers[0].right);
}

TEST_F(ServerTest, AnAttemptWhoseLastAnswerWasKeptButNotItsEndEndsWhenStartedAgain) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    ASSERT_EQ(Answer(token, 1, {2}).status, 200);
    ASSERT_EQ(Answer(token, 2, {1, 3}).status, 200);
    Drop();
    {
        // The last answer stored, the server killed before the attempt's end.
        LabStore store;
        ASSERT_TRUE(store.Open(DatabasePath(dataFolder_)));
        // Writing through the store goes round the session, so the third answer is there while
        // nothing has ended the attempt or written its file.
        ASSERT_TRUE(store.AddAnswer(token, {3, 2, QStringLiteral("4"), true, clock_.now()}));
    }

    // Starting again must notice that all three questions have answers and finish the attempt
    // without any request from the candidate.
    ASSERT_TRUE(Start());
    const HttpReply state = State(token);
    EXPECT_EQ(state.json.value("phase").toString(), QStringLiteral("finished"));
    // Two answers came over HTTP and the third from the store; all three were right.
    EXPECT_EQ(state.json.value("result").toObject().value("right").toInt(), 3);
    ASSERT_EQ(server_->session()->candidates().size(), 1);
    EXPECT_TRUE(server_->session()->candidates().front().finished);
    const std::vector<journal::Attempt> attempts = AttemptsOf(testPath_);
    // The missing file is written by the restart, and once only.
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].ending, journal::AttemptEnding::Finished);
    EXPECT_EQ(attempts[0].right, 3);
}

// The file is written apart from the session's thread; its reply waits for
// it, and the batch stores it as written, so that a start again writes none.
TEST_F(ServerTest, AnAttemptItsLastAnswerEndsIsWrittenBeforeTheReplyAndOnce) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    ASSERT_EQ(Answer(token, 1, {2}).status, 200);
    ASSERT_EQ(Answer(token, 2, {1, 3}).status, 200);
    ASSERT_EQ(Answer(token, 3, {1}).status, 200);
    // Read straight after the reply with no wait, which holds only because the reply is sent after
    // the file is written.
    EXPECT_EQ(AttemptsOf(testPath_).size(), 1u);
    Drop();
    {
        LabStore store;
        ASSERT_TRUE(store.Open(DatabasePath(dataFolder_)));
        const auto session = store.RunningSession(testPath_, 0);
        ASSERT_TRUE(session);
        const auto candidates = store.Candidates(session->id);
        ASSERT_EQ(candidates.size(), 1u);
        // This flag is what the restart goes by. Were it not stored, the attempt would look
        // unwritten and be recorded a second time.
        EXPECT_TRUE(candidates[0].exported);
    }

    ASSERT_TRUE(Start());
    // Still one file after the restart; a second export would make it two.
    EXPECT_EQ(AttemptsOf(testPath_).size(), 1u);
}

TEST_F(ServerTest, AShuffledAttemptIsRecordedInTheTestsOwnOrder) {
    SessionSettings settings;
    settings.shuffleQuestions = true;
    settings.shuffleAnswers = true;
    ASSERT_TRUE(Start(settings));
    const QString token =
        Join(QStringLiteral("Сидорова"), QStringLiteral("Анна"), QStringLiteral("10В"));
    for (int number = 1; number <= 3; ++number) {
        // With questions and answers both shuffled, fixed marks could not be right, so each answer
        // is worked out from the question as shown.
        AnswerShown(token, StateOf(State(token)), true);
    }
    const QJsonObject result = StateOf(State(token)).value("result").toObject();
    EXPECT_EQ(result.value("right").toInt(), 3);

    const auto attempts = AttemptsOf(testPath_);
    ASSERT_EQ(attempts.size(), 1u);
    const journal::Attempt& attempt = attempts[0];
    EXPECT_EQ(attempt.testName, QStringLiteral("Физика 9А.kvt"));
    EXPECT_EQ(attempt.candidate.fullName, QStringLiteral("Сидорова Анна"));
    EXPECT_EQ(attempt.candidate.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(attempt.schoolClass, QStringLiteral("10В"));
    EXPECT_EQ(attempt.gradedBy, QString::fromLatin1(GraderName));
    EXPECT_EQ(attempt.mark, QString());  // the session gives no marks
    EXPECT_EQ(attempt.ending, journal::AttemptEnding::Finished);
    EXPECT_EQ(attempt.right, 3);
    EXPECT_EQ(attempt.share, QStringLiteral("100%"));
    ASSERT_EQ(attempt.questions.size(), 3u);
    // The right answers in the order of the test file, numbered as they stand there. A question
    // with several right answers has its digits in one string: 13 means answers 1 and 3.
    const QString keys[] = {QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("4")};
    for (std::size_t at = 0; at < 3; ++at) {
        EXPECT_EQ(attempt.questions[at].line, static_cast<std::int64_t>(at + 1));
        EXPECT_EQ(attempt.questions[at].key, keys[at]);
        // The marks were given in the shuffled order, so they equal the key only if they were
        // turned back into the file's own numbering.
        EXPECT_EQ(attempt.questions[at].marks, keys[at]);
        EXPECT_TRUE(attempt.questions[at].right);
    }
}

TEST_F(ServerTest, WithoutNamesEachJoinIsACandidateKnownByTheSeat) {
    SessionSettings settings;
    settings.askName = false;
    ASSERT_TRUE(Start(settings));
    EXPECT_FALSE(client_->Get(QStringLiteral("/api/session")).json.value("askName").toBool());
    const QJsonObject codeOnly{{"code", server_->session()->code()}};
    const HttpReply first = JoinReply(codeOnly);
    // The same body twice gives two attempts. Without names there is nothing to tell a second
    // candidate from the first, so the join is not refused as a name already taken.
    const HttpReply second = JoinReply(codeOnly);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(first.json.value("token"), second.json.value("token"));
    const QString token = first.json.value("token").toString();
    // Only the first of the two candidates finishes, which is why one attempt is found below.
    for (int number = 1; number <= 3; ++number) AnswerShown(token, StateOf(State(token)), true);
    const auto attempts = AttemptsOf(testPath_);
    ASSERT_EQ(attempts.size(), 1u);
    // With no name asked, the address stands in for it, and the class stays empty.
    EXPECT_EQ(attempts[0].candidate.fullName, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(attempts[0].schoolClass, QString());
}

TEST_F(ServerTest, SomeQuestionsDrawnOutOfAll) {
    SessionSettings settings;
    settings.drawCount = 2;
    ASSERT_TRUE(Start(settings));
    const QString token = Join();
    QJsonObject state = StateOf(State(token));
    EXPECT_EQ(state.value("total").toInt(), 2);
    // One wrong and one right give 50% whichever two of the three questions were drawn.
    state = StateOf(AnswerShown(token, state, false));
    state = StateOf(AnswerShown(token, state, true));
    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
    EXPECT_EQ(state.value("result").toObject().value("share").toString(), QStringLiteral("50%"));
    const auto attempts = AttemptsOf(testPath_);
    ASSERT_EQ(attempts.size(), 1u);
    // The file holds only the drawn questions, so the one left out is not counted as wrong.
    EXPECT_EQ(attempts[0].questions.size(), 2u);
}

}  // namespace
}  // namespace lab::testing
