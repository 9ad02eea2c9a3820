// A test composed in the editor's session, exported and imported again with
// kvt, and taken in the runner's session.
#include <QCoreApplication>

#include "editor/test_support/editor_session_support.h"
#include "kvt/commands.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

namespace examforge::testing {
namespace {

class KvtEndToEndTest : public SessionTest {};

TEST_F(KvtEndToEndTest, AComposedTestGoesThroughABankAndIsTakenInTheRunner) {
    Start(Places());
    // The second answer holds a comma and quotation marks, which a CSV field can only carry quoted
    // and escaped.
    Type({QStringLiteral("Столица России?"), QStringLiteral("Москва"),
          QStringLiteral("Казань, \"татарская\""), QStringLiteral("Сочи"), QStringLiteral("Омск")});
    session->SetSingleMode();
    // Answers are numbered from 1 here, while selectOption below counts from 0: both mean
    // "Москва".
    session->MarkAnswer(1);
    session->CommitQuestion();
    // A line break inside the text must survive the bank too; the runner's box is compared with
    // this same string.
    const QString second = QStringLiteral("Какие числа\r\nчётные?");
    Type({second, "1", "2", "3", "4"});
    session->SetMultipleMode();
    session->MarkAnswer(2);
    session->MarkAnswer(4);
    Answer({PathOf("composed.kvt")});
    // No CommitQuestion follows the second question, yet two records are expected: finishing has
    // to store the question still being edited.
    session->FinishTest();
    const QByteArray composed = FileBytes(PathOf("composed.kvt"));
    ASSERT_EQ(RecordsIn(PathOf("composed.kvt")).size(), 2u);

    QString messages;
    QTextStream errors(&messages);
    const banks::BankFormat* csv = banks::FindBankFormat(QStringLiteral("csv"));
    ASSERT_NE(csv, nullptr);
    ASSERT_EQ(kvt::ExportTest(*csv, PathOf("composed.kvt"), PathOf("bank.csv"), {}, errors), 0);
    ASSERT_EQ(kvt::ImportBank(*csv, PathOf("bank.csv"), PathOf("again.kvt"), {}, errors), 0);
    // Both commands write to this one stream, so a warning from either fails the test even when
    // its status is 0.
    EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
    EXPECT_EQ(FileBytes(PathOf("again.kvt")), composed);

    // The candidate: the first answer right, the second wrong.
    examdesk::testing::FakeQuizView quizView;
    examdesk::QuizSession quiz(quizView, QStringLiteral(","));
    quiz.InitSession();
    quizView.dialogAnswers.push_back(PathOf("again.kvt"));
    quiz.OpenTest();
    // Box 0 holds the question and the answers follow from box 1, so box 2 is the second answer.
    EXPECT_EQ(quizView.boxTexts[0], QStringLiteral("Столица России?"));
    EXPECT_EQ(quizView.boxTexts[2], QStringLiteral("Казань, \"татарская\""));
    quizView.selectOption(0);
    quiz.SubmitAnswer();
    EXPECT_EQ(quizView.boxTexts[0], second);
    EXPECT_TRUE(quiz.multiAnswer());
    // The key is answers 2 and 4; marking 3 as well makes the whole answer wrong, leaving 1 right
    // of 2, or 50%.
    quizView.checks = {0, 1, 1, 1};
    quiz.SubmitAnswer();
    EXPECT_EQ(quizView.result(examdesk::ResultBox::RightCount),
              QStringLiteral("1 правильных ответов"));
    EXPECT_EQ(quizView.result(examdesk::ResultBox::Share), QStringLiteral("50%"));
}

}  // namespace
}  // namespace examforge::testing

// The editor's session asks the application for its folders, as in the program.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Qt builds per-application folders from this name, so it is set before any test starts a
    // session.
    QCoreApplication::setApplicationName(QStringLiteral("kvt-end-to-end-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
