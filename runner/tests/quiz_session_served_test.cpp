// A served test through the session and the fake view, against the lab's
// server on the loopback: the name asked, questions shown one at a time,
// answers and the result from the server, and nothing of it in the journal.
#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include "journal/general_number.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "runner/quiz_session.h"
#include "runner/test_support/dropping_proxy.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/fake_recorder.h"

namespace examdesk::testing {
namespace {

// Starts a lab server for each test and gives the means to join it. The sessions of one test share
// tokenFolder_, so a second session can take up the attempt of the first.
class ServedSessionTest : public lab::testing::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(Start());
        tokenFolder_ = QDir(dataFolder_).filePath(QStringLiteral("seat"));
    }

    QUrl Address(quint16 port) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    }

    lab::ServedName Candidate(const QString& code) const {
        return {code, QStringLiteral("Петров"), QStringLiteral("Пётр"), QStringLiteral("9А")};
    }

    // Joins through the name dialog; the first question is on screen.
    void Open(QuizSession& session, FakeQuizView& view, quint16 port) {
        // The name is queued before OpenServed, which runs the dialog itself. The code is read
        // from the running server at each call, so a server started anew is joined with its own
        // code.
        view.nameAnswers.push_back(Candidate(server_->session()->code()));
        session.OpenServed(Address(port), tokenFolder_);
    }

    QString tokenFolder_;
};

TEST_F(ServedSessionTest, AsksTheNameShowsEachQuestionAndTheServersResult) {
    FakeQuizView view;
    FakeRecorder journal;
    QuizSession session(view, QStringLiteral("."), journal);
    session.InitSession();
    Open(session, view, server_->port());

    EXPECT_EQ(view.nameDialogs, 1);
    EXPECT_EQ(view.nameTitle, QStringLiteral("Физика 9А"));
    EXPECT_TRUE(view.nameAsked);
    ASSERT_TRUE(session.servedOpen());
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Столица Франции?"));
    // Box 0 holds the question and the options start at box 1, so the text in box 2 is option 1,
    // the one selected below.
    EXPECT_EQ(view.boxTexts[2], QStringLiteral("Париж"));
    EXPECT_TRUE(view.optionVisible[0]);
    EXPECT_FALSE(view.checkVisible[0]);
    EXPECT_TRUE(view.submitVisible);

    view.selectOption(1);
    session.SubmitAnswer();
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Чётные числа?"));
    EXPECT_TRUE(view.checkVisible[0]);
    EXPECT_FALSE(view.optionVisible[0]);
    // Option 1 was selected for the first question; the selection must not carry over to a later
    // one, and neither must the ticks checked further down.
    EXPECT_FALSE(view.optionSelected[1]);

    view.checks = {1, 0, 1, 0};
    session.SubmitAnswer();
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Сколько будет 2 + 2?"));
    EXPECT_EQ(view.checks, (std::array<int, MarkCount>{}));

    view.selectOption(0);  // wrong
    session.SubmitAnswer();
    EXPECT_FALSE(session.servedOpen());
    EXPECT_EQ(view.result(ResultBox::RightCount), QStringLiteral("2 правильных ответов"));
    EXPECT_EQ(view.result(ResultBox::WrongCount), QStringLiteral("1 неправильных ответов"));
    // The server's share, with its comma whatever the seat's separator.
    EXPECT_EQ(view.result(ResultBox::Share), journal::ShareText(2, 1, QStringLiteral(",")));
    for (ResultBox box : {ResultBox::RightCount, ResultBox::WrongCount, ResultBox::Share}) {
        EXPECT_TRUE(view.resultShown(box));
    }
    EXPECT_EQ(view.boxVisible, (std::array<bool, BoxCount>{}));
    EXPECT_FALSE(view.submitVisible);
    EXPECT_TRUE(view.messages.empty());

    // The server's own record must agree with the result on screen: the first two answers were
    // right and the third was wrong.
    EXPECT_EQ(server_->session()->candidates().front().right, 2);
    EXPECT_TRUE(server_->session()->candidates().front().finished);
    EXPECT_EQ(journal.calls, QStringList());
}

TEST_F(ServedSessionTest, AServersRefusalIsToldInItsWordsAndTheNameAskedAgain) {
    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    // Picked so that it can't be the real code: 111111 is used only when the real one is 000000.
    const QString wrong = server_->session()->code() == QStringLiteral("000000")
                              ? QStringLiteral("111111")
                              : QStringLiteral("000000");
    view.nameAnswers.push_back(Candidate(wrong));
    session.OpenServed(Address(server_->port()), tokenFolder_);

    EXPECT_EQ(view.nameDialogs, 2);  // the second one cancelled
    ASSERT_EQ(view.messages.size(), 1U);
    EXPECT_FALSE(view.messages[0].text.isEmpty());
    // Rules out the message for a server that can't be reached, which would pass the check above
    // as well.
    EXPECT_FALSE(view.messages[0].text.contains(QStringLiteral("не отвечает")));
    EXPECT_FALSE(session.testOpen());

    // The same session can be opened again after a refusal, and the count of messages stays at 1.
    view.nameAnswers.push_back(Candidate(server_->session()->code()));
    session.OpenServed(Address(server_->port()), tokenFolder_);
    EXPECT_TRUE(session.servedOpen());
    EXPECT_EQ(view.messages.size(), 1U);
}

// A session that keeps the result and the names to the teacher: only the code
// is asked, and the end is said without counts.
TEST_F(ServedSessionTest, WithoutNamesOrResultTheCodeIsAskedAndTheEndSaid) {
    lab::SessionSettings settings;
    settings.askName = false;
    settings.showResult = false;
    // A database of its own: a session resumed would keep its settings.
    dataFolder_ += QStringLiteral("-plain");
    // SetUp has already started a server with its default settings; from here on server_ gives the
    // one with these settings. tokenFolder_ was built from the earlier dataFolder_ and doesn't
    // follow the change.
    ASSERT_TRUE(Start(settings));
    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.nameAnswers.push_back({server_->session()->code(), {}, {}, {}});
    session.OpenServed(Address(server_->port()), tokenFolder_);
    EXPECT_FALSE(view.nameAsked);

    // Both an option and a tick are set each time, so the loop can submit a question of either
    // kind without looking at it. Whether the answers are right doesn't matter here.
    for (int k = 0; k < 3; ++k) {
        view.selectOption(0);
        view.checks = {1, 0, 0, 0};
        session.SubmitAnswer();
    }
    EXPECT_FALSE(session.servedOpen());
    ASSERT_EQ(view.informations.size(), 1U);
    EXPECT_EQ(view.informations[0].text,
              QStringLiteral("Тест окончен. Результат сообщит учитель."));
    EXPECT_FALSE(view.resultShown(ResultBox::RightCount));
    EXPECT_FALSE(view.resultShown(ResultBox::Share));
    EXPECT_EQ(view.boxVisible, (std::array<bool, BoxCount>{}));
    EXPECT_FALSE(view.submitVisible);
    // Only the candidate's screen goes without the result: the server still notes the attempt as
    // finished.
    EXPECT_TRUE(server_->session()->candidates().front().finished);
}

// Puts a proxy that can lose replies between the session and the server. The join goes through
// undisturbed, and each test starts on the first question with its right option selected but not
// yet submitted.
class LostRepliesTest : public ServedSessionTest {
  protected:
    void SetUp() override {
        ServedSessionTest::SetUp();
        proxy_ = std::make_unique<DroppingProxy>(server_->port());
        session_.InitSession();
        Open(session_, view_, proxy_->port());
        ASSERT_TRUE(session_.servedOpen());
        view_.selectOption(1);
    }

    // However often the answer to question 1 was sent, the candidate must have moved on by one
    // question, to number 2, with one right answer counted.
    void ExpectAnsweredOnce() {
        EXPECT_EQ(view_.boxTexts[0], QStringLiteral("Чётные числа?"));
        const lab::CandidateRow row = server_->session()->candidates().front();
        EXPECT_EQ(row.number, 2);
        EXPECT_EQ(row.right, 1);
    }

    // The proxy picks requests by this text, here the one that answers question 1.
    static constexpr auto FirstAnswer = "\"number\":1";
    std::unique_ptr<DroppingProxy> proxy_;
    FakeQuizView view_;
    QuizSession session_{view_, QStringLiteral(",")};
};

TEST_F(LostRepliesTest, AnAnswerWhoseRepliesAreLostIsSentAgainAndCountedOnce) {
    proxy_->LoseRepliesTo(FirstAnswer, 2);
    session_.SubmitAnswer();

    // Two replies lost and the third delivered make three requests.
    EXPECT_EQ(proxy_->seen(), 3);
    EXPECT_TRUE(view_.messages.empty());
    ExpectAnsweredOnce();
}

TEST_F(LostRepliesTest, ANetworkThatStaysDownIsToldAndTheSameQuestionSentAgainLater) {
    // Far more losses than the session has tries, so it gives up and tells the candidate.
    proxy_->LoseRepliesTo(FirstAnswer, 1000);
    session_.SubmitAnswer();
    ASSERT_EQ(view_.messages.size(), 1U);
    EXPECT_EQ(view_.messages[0].text,
              QStringLiteral("Сервер теста не отвечает. Проверьте сеть и попробуйте ещё раз."));
    // The question and the selected option stay, so the candidate can submit again without
    // choosing anew.
    EXPECT_EQ(view_.boxTexts[0], QStringLiteral("Столица Франции?"));
    EXPECT_TRUE(view_.optionSelected[1]);

    proxy_->LoseRepliesTo(FirstAnswer, 0);
    session_.SubmitAnswer();
    EXPECT_EQ(view_.messages.size(), 1U);
    ExpectAnsweredOnce();
}

TEST_F(ServedSessionTest, AJoinWhoseReplyIsLostIsSentAgainAndIsOneAttempt) {
    DroppingProxy proxy(server_->port());
    proxy.LoseRepliesTo("\"seat\"", 1);
    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    Open(session, view, proxy.port());

    EXPECT_EQ(proxy.seen(), 2);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.nameDialogs, 1);
    ASSERT_TRUE(session.servedOpen());
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Столица Франции?"));
    // The join was sent twice, as the proxy saw, and the second must not add another candidate.
    EXPECT_EQ(server_->session()->candidates().size(), 1);
}

TEST_F(ServedSessionTest, ASeatStartedAgainGoesOnWithoutTheNameDialog) {
    {
        // The block ends the first session and its view before the second starts, so what carries
        // over is the token folder and the server's record.
        FakeQuizView view;
        QuizSession session(view, QStringLiteral(","));
        session.InitSession();
        Open(session, view, server_->port());
        view.selectOption(1);
        session.SubmitAnswer();
        ASSERT_EQ(view.boxTexts[0], QStringLiteral("Чётные числа?"));
    }
    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    session.OpenServed(Address(server_->port()), tokenFolder_);

    // No name was queued for this view: the attempt is found again through the token folder.
    EXPECT_EQ(view.nameDialogs, 0);
    EXPECT_EQ(view.boxTexts[0], QStringLiteral("Чётные числа?"));
    EXPECT_TRUE(view.checkVisible[0]);
    ASSERT_EQ(server_->session()->candidates().size(), 1);
    EXPECT_EQ(server_->session()->candidates().front().number, 2);
}

TEST_F(ServedSessionTest, NoServerAtTheAddressIsToldAndNothingOpens) {
    // Read before Drop, while the server is still there to be asked.
    const quint16 port = server_->port();
    Drop();
    FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    session.OpenServed(Address(port), tokenFolder_);

    ASSERT_EQ(view.messages.size(), 1U);
    EXPECT_EQ(view.messages[0].text,
              QStringLiteral("Сервер теста не отвечает. Проверьте сеть и попробуйте ещё раз."));
    // The failure shows before any name is asked for.
    EXPECT_EQ(view.nameDialogs, 0);
    EXPECT_FALSE(session.testOpen());
}

}  // namespace
}  // namespace examdesk::testing
