// A join whose reply was lost (the network dropped it, or the server was
// killed once the join was stored) sent again from the same seat: the seat's
// secret makes it the same attempt, while another seat under the same names
// is still refused until the teacher allows it; and a database of a server
// from before the seats' secrets goes on.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "lab/lab_store.h"
#include "lab/lab_texts.h"
#include "lab/secrets.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace lab::testing {
namespace {

using JoinAgainTest = ServerFixture;

const QString SeatA = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString SeatB = QStringLiteral("fedcba9876543210fedcba9876543210");

class JoinBody {
  public:
    explicit JoinBody(const LabServer& server) : code_(server.session()->code()) {}

    // Names as another seat may type them: the same once folded.
    QJsonObject From(const QString& seat, const QString& surname = QStringLiteral("Иванов")) const {
        QJsonObject body{{"code", code_}, {"surname", surname}, {"name", "Иван"}, {"class", "9А"}};
        if (!seat.isEmpty()) body.insert("seat", seat);
        return body;
    }

  private:
    QString code_;
};

TEST_F(JoinAgainTest, TheSameSeatGetsTheSameAttemptAndAnotherIsRefused) {
    ASSERT_TRUE(Start());
    const JoinBody join(*server_);
    JoinReply(join.From(SeatA));  // its reply lost on the way
    const HttpReply again = JoinReply(join.From(SeatA));
    ASSERT_EQ(again.status, 200) << again.body.toStdString();
    const QString token = again.json.value("token").toString();
    const QJsonObject second = StateOf(Answer(token, 1, {2}));
    EXPECT_EQ(second.value("number").toInt(), 2);

    // Lost again after an answer: the attempt where it is.
    const HttpReply third = JoinReply(join.From(SeatA, QStringLiteral(" иванов ")));
    EXPECT_EQ(third.status, 200);
    EXPECT_EQ(third.json.value("token").toString(), token);
    EXPECT_EQ(StateOf(third), second);
    for (const QString& other : {SeatB, QString()}) {
        const HttpReply refused = JoinReply(join.From(other));
        EXPECT_EQ(refused.status, 409) << other.toStdString();
        EXPECT_EQ(refused.json.value("error").toString(), RefusalText(Refusal::NameTaken));
    }
    ASSERT_EQ(server_->session()->candidates().size(), 1);
}

TEST_F(JoinAgainTest, AJoinStoredBeforeTheServerWasKilledIsTheSameAttemptAfterIt) {
    ASSERT_TRUE(Start());
    const QString token = JoinReply(JoinBody(*server_).From(SeatA)).json.value("token").toString();
    Drop();
    ASSERT_TRUE(Start());
    const JoinBody join(*server_);
    const HttpReply again = JoinReply(join.From(SeatA));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json.value("token").toString(), token);
    EXPECT_EQ(JoinReply(join.From(SeatB)).status, 409);

    // Only a digest of the secret is kept.
    Drop();
    LabStore store;
    ASSERT_TRUE(store.Open(DatabasePath(dataFolder_)));
    const auto candidates = store.Candidates(store.RunningSession(testPath_, 0)->id);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].seatHash, SeatHash(SeatA));
    EXPECT_EQ(candidates[0].seatHash.size(), 64);
}

TEST_F(JoinAgainTest, TheSeatMovedToIsTheCandidatesAndTheOneLeftNoLonger) {
    ASSERT_TRUE(Start());
    const JoinBody join(*server_);
    const QString token = JoinReply(join.From(SeatA)).json.value("token").toString();
    server_->session()->AllowOtherSeat(token);
    EXPECT_EQ(JoinReply(join.From(SeatB)).json.value("token").toString(), token);
    // The new seat's reply lost: it joins again without the teacher.
    const HttpReply again = JoinReply(join.From(SeatB));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json.value("token").toString(), token);
    EXPECT_EQ(JoinReply(join.From(SeatA)).status, 409);
}

TEST_F(JoinAgainTest, WithoutNamesTheSeatAloneIsTheSameAttempt) {
    SessionSettings settings;
    settings.askName = false;
    ASSERT_TRUE(Start(settings));
    const QString code = server_->session()->code();
    const auto tokenFrom = [&](const QString& seat) {
        return JoinReply({{"code", code}, {"seat", seat}}).json.value("token").toString();
    };
    const QString first = tokenFrom(SeatA);
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(tokenFrom(SeatA), first);
    EXPECT_NE(tokenFrom(SeatB), first);
    EXPECT_EQ(server_->session()->candidates().size(), 2);
}

TEST_F(JoinAgainTest, AJoinAgainPastTheTimeLimitShowsTheAttemptEnded) {
    SessionSettings settings;
    settings.timeLimitMinutes = 1;
    ASSERT_TRUE(Start(settings));
    const JoinBody join(*server_);
    ASSERT_EQ(JoinReply(join.From(SeatA)).status, 200);
    clock_.Advance(61);
    const QJsonObject state = StateOf(JoinReply(join.From(SeatA)));
    EXPECT_EQ(state.value("phase").toString(), QStringLiteral("finished"));
    EXPECT_EQ(state.value("secondsLeft").toInt(), 0);
    EXPECT_TRUE(server_->session()->candidates().front().finished);
}

TEST_F(JoinAgainTest, ADatabaseOfAServerWithoutSeatsGoesOn) {
    ASSERT_TRUE(Start());
    const QString token = Join();
    ASSERT_EQ(Answer(token, 1, {2}).status, 200);
    Drop();
    {
        // The tables as a server that kept no seats left them.
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "older");
        older.setDatabaseName(DatabasePath(dataFolder_));
        ASSERT_TRUE(older.open());
        QSqlQuery query(older);
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE candidates DROP COLUMN seat_hash")));
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 0")));
    }
    QSqlDatabase::removeDatabase("older");

    ASSERT_TRUE(Start());
    EXPECT_TRUE(server_->session()->resumed());
    EXPECT_EQ(StateOf(State(token)).value("number").toInt(), 2);
    const JoinBody join(*server_);
    EXPECT_EQ(JoinReply(join.From(SeatA)).status, 409);
    const HttpReply other = JoinReply(join.From(SeatA, QStringLiteral("Петров")));
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(JoinReply(join.From(SeatA, QStringLiteral("Петров"))).json.value("token"),
              other.json.value("token"));
}

}  // namespace
}  // namespace lab::testing
