// Attempts graded by the teacher's server and by the runner on a seat, at one
// test, read alike by kvt results: the server's files count as the runner's,
// with no note of another version, a foreign owner or a closing that disagrees.
#include <gtest/gtest.h>

#include <QTextStream>

#include "journal/attempt_journal.h"
#include "kvt/results/results_command.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/platform/user_account.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

namespace lab::testing {
namespace {

using LabResultsTest = ServerFixture;

TEST_F(LabResultsTest, KvtResultsReadsTheServersAttemptsAsTheRunners) {
    SessionSettings settings;
    settings.shuffleQuestions = true;
    settings.shuffleAnswers = true;
    ASSERT_TRUE(Start(settings));
    const QString first = Join(QStringLiteral("Первый"), QStringLiteral("Ученик"));
    const QString second = Join(QStringLiteral("Второй"), QStringLiteral("Ученик"));
    for (int number = 1; number <= 3; ++number) {
        AnswerShown(first, StateOf(State(first)), true);
        AnswerShown(second, StateOf(State(second)), number != 2);
    }

    // The third takes it on a seat, in the runner: 1 of 3 right.
    {
        journal::AttemptJournal journal({examforge::CurrentUserAccount().login,
                                         QStringLiteral("Третий Ученик"),
                                         QStringLiteral("lab-03")});
        examdesk::testing::FakeQuizView view;
        examdesk::QuizSession quiz(view, QStringLiteral(","), journal);
        quiz.InitSession();
        view.dialogAnswers.push_back(testPath_);
        quiz.OpenTest();
        view.selectOption(1);  // right
        quiz.SubmitAnswer();
        view.checks = {1, 0, 0, 0};  // wrong
        quiz.SubmitAnswer();
        view.selectOption(0);  // wrong
        quiz.SubmitAnswer();
        ASSERT_FALSE(quiz.testOpen());
    }

    kvt::results::ResultsOptions options;
    options.testPath = testPath_;
    QString report;
    QString messages;
    QTextStream out(&report);
    QTextStream errors(&messages);
    ASSERT_EQ(kvt::results::ReportResults(options, out, errors), 0) << messages.toStdString();
    out.flush();
    EXPECT_TRUE(report.contains(QStringLiteral("попыток 3, из них другой версии теста 0")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("владелец файла не совпадает")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("итог в файле не совпадает")))
        << report.toStdString();
    const auto lineOf = [&](const QString& start) {
        for (const QString& line : report.split(u'\n')) {
            if (line.startsWith(start)) return line.simplified();
        }
        return QString();
    };
    // The seat's address is the server's candidates' computer.
    EXPECT_TRUE(lineOf(QStringLiteral("Первый Ученик")).contains(QStringLiteral(" 127.0.0.1 ")))
        << report.toStdString();
    EXPECT_TRUE(
        lineOf(QStringLiteral("Первый Ученик")).endsWith(QStringLiteral(" 0 3 0 100% завершена")))
        << report.toStdString();
    EXPECT_TRUE(
        lineOf(QStringLiteral("Второй Ученик")).endsWith(QStringLiteral(" 0 2 1 66,66% завершена")))
        << report.toStdString();
    EXPECT_TRUE(
        lineOf(QStringLiteral("Третий Ученик")).endsWith(QStringLiteral(" 0 1 2 33,33% завершена")))
        << report.toStdString();
}

}  // namespace
}  // namespace lab::testing
