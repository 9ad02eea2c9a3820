// A test composed in the editor's session, taken three times in the runner's
// session with the real journal, and the figures of kvt's report on it and
// of the hall's session, open while a fourth attempt comes.
//
// Questions: 1 single (key 1), 2 single (key 2), 3 multiple (key 1 and 3).
//   attempt  Q1 Q2 Q3  score
//   first     1  1  1  3
//   second    1  0  1  2
//   third     0  0  0  0
// Facility 2/3, 1/3, 2/3. Discrimination (against the rest score): Q1 and Q3
// x (1,1,0) against R (2,1,0): 1 / sqrt(2/3 · 2) = 0.87; Q2 x (1,0,0) against
// R (2,2,0): (6/9) / sqrt(6/9 · 24/9) = 0.50. KR-20: σ² = 13/3 - 25/9 = 14/9,
// Σpq = 6/9, 3/2 · (1 - 6/14) = 0.86. Shares 100, 66.67, 0: mean 55.6%,
// median 66.7%.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include "editor/test_support/editor_session_support.h"
#include "hall/hall_session.h"
#include "hall/test_support/fake_hall_view.h"
#include "hall/test_support/readings.h"
#include "journal/attempt_journal.h"
#include "kvt/results/results_command.h"
#include "qtcommon/platform/file_owner.h"
#include "report/report_texts.h"
#include "report/results_sources.h"
#include "report/test_questions.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

namespace examforge::testing {
namespace {

class ResultsEndToEndTest : public SessionTest {
  protected:
    // One attempt: the option chosen for Q1 and Q2, the boxes ticked for Q3.
    void Take(const journal::Candidate& candidate, int first, int second,
              std::array<int, 4> third) {
        journal::AttemptJournal journal(candidate);
        examdesk::testing::FakeQuizView view;
        examdesk::QuizSession quiz(view, QStringLiteral(","), journal);
        quiz.InitSession();
        view.dialogAnswers.push_back(PathOf("Физика.kvt"));
        quiz.OpenTest();
        view.selectOption(first - 1);
        quiz.SubmitAnswer();
        view.selectOption(second - 1);
        quiz.SubmitAnswer();
        view.checks = third;
        quiz.SubmitAnswer();
        ASSERT_FALSE(quiz.testOpen());
    }

    // The test of three questions composed in the editor, and taken three
    // times in the runner.
    void ComposeAndTakeThree() {
        Start(Places());
        Type({QStringLiteral("Столица России?"), QStringLiteral("Москва"), QStringLiteral("Казань"),
              QStringLiteral("Сочи"), QStringLiteral("Омск")});
        session->SetSingleMode();
        session->MarkAnswer(1);
        session->CommitQuestion();
        Type({QStringLiteral("Единица силы?"), QStringLiteral("Джоуль"), QStringLiteral("Ньютон"),
              QStringLiteral("Ватт"), QStringLiteral("Паскаль")});
        session->SetSingleMode();
        session->MarkAnswer(2);
        session->CommitQuestion();
        Type({QStringLiteral("Какие величины векторные?"), QStringLiteral("скорость"),
              QStringLiteral("масса"), QStringLiteral("сила"), QStringLiteral("время")});
        session->SetMultipleMode();
        session->MarkAnswer(1);
        session->MarkAnswer(3);
        Answer({PathOf("Физика.kvt")});
        session->FinishTest();
        ASSERT_EQ(RecordsIn(PathOf("Физика.kvt")).size(), 3u);

        // The candidates' files are the user's own, as on a real machine.
        const QString owner = examforge::FileOwner(PathOf("Физика.kvt"));
        Take({owner, QStringLiteral("Первый Ученик"), QStringLiteral("lab-01")}, 1, 2,
             {1, 0, 1, 0});
        Take({owner, QStringLiteral("Второй Ученик"), QStringLiteral("lab-02")}, 1, 3,
             {1, 0, 1, 0});
        Take({owner, QStringLiteral("Третий Ученик"), QStringLiteral("lab-03")}, 4, 1,
             {0, 1, 0, 0});
        ASSERT_EQ(QDir(PathOf("Физика.results")).entryList(QDir::Files).size(), 3);
    }
};

TEST_F(ResultsEndToEndTest, ThreeAttemptsAtAComposedTestGiveTheFiguresWorkedOutByHand) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndTakeThree());

    kvt::results::ResultsOptions options;
    options.testPath = PathOf("Физика.kvt");
    QString report;
    QString messages;
    QTextStream out(&report);
    QTextStream errors(&messages);
    ASSERT_EQ(kvt::results::ReportResults(options, out, errors), 0) << messages.toStdString();
    out.flush();
    const QStringList lines = report.split(u'\n');
    const auto lineOf = [&](const QString& start) {
        for (const QString& line : lines) {
            if (line.startsWith(start)) return line.simplified();
        }
        return QString();
    };
    EXPECT_TRUE(report.contains(QStringLiteral("попыток 3, из них другой версии теста 0")));
    // The runner's own closing line ("66,66%", cut to five characters)
    // agrees with the graded lines, so its share is shown as the window did.
    EXPECT_TRUE(
        lineOf(QStringLiteral("Второй Ученик")).contains(QStringLiteral(" 2 1 66,66% завершена")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("итог в файле не совпадает")))
        << report.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("1  Столица")).contains(QStringLiteral(" 3 0,67 0,87 +67% ")))
        << report.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("2  Единица")).contains(QStringLiteral(" 3 0,33 0,50 ")))
        << report.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("3  Какие")).contains(QStringLiteral(" 3 0,67 0,87 +67% ")))
        << report.toStdString();
    EXPECT_EQ(lineOf(QStringLiteral("Средняя доля")), QStringLiteral("Средняя доля 55,6%"));
    EXPECT_EQ(lineOf(QStringLiteral("Медиана")), QStringLiteral("Медиана 66,7%"));
    EXPECT_EQ(lineOf(QStringLiteral("Согласованность")),
              QStringLiteral("Согласованность (KR-20) 0,86"));
}

// The hall open over the test shows what kvt results' gathering makes of
// the attempts, and an attempt taken while it is open as it goes.
TEST_F(ResultsEndToEndTest, TheHallShowsTheAttemptsAsTheyComeWithTheReportsFigures) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndTakeThree());
    const QString test = PathOf("Физика.kvt");
    QSettings settings(PathOf("hall.ini"), QSettings::IniFormat);
    hall::testing::FakeHallView view;
    hall::HallSession hall(view, settings);
    hall.InitHall();
    view.fileAnswers.push_back(test);
    hall.OpenTest();
    const auto attempts = [&] { return view.table(hall::TableName::Attempts).rows.size(); };
    ASSERT_TRUE(hall::testing::ShownWhen(hall, [&] { return attempts() == 3; }));

    report::ItemAnalysis expected(report::ReadTestQuestions(test).questions, false);
    report::GatherAttempts(report::SourcesOf(test), expected);
    EXPECT_EQ(view.figures, report::SummaryLines(expected.test()));
    EXPECT_EQ(view.text(hall::TableName::Analysis, 1, 4), QStringLiteral("0,50"));

    // A fourth candidate answers the first question: the hall shows it running.
    journal::AttemptJournal journal(
        {examforge::FileOwner(test), QStringLiteral("Четвёртый Ученик"), QStringLiteral("lab-04")});
    examdesk::testing::FakeQuizView candidate;
    examdesk::QuizSession quiz(candidate, QStringLiteral(","), journal);
    quiz.InitSession();
    candidate.dialogAnswers.push_back(test);
    quiz.OpenTest();
    candidate.selectOption(0);
    quiz.SubmitAnswer();
    const auto state = [&](const char* progress, const char* ending) {
        for (const auto& row : view.table(hall::TableName::Attempts).rows) {
            if (row[0].text == QStringLiteral("Четвёртый Ученик")) {
                return row[3].text == QString::fromUtf8(progress) &&
                       row[7].text == QString::fromUtf8(ending);
            }
        }
        return false;
    };
    EXPECT_TRUE(hall::testing::ShownWhen(hall, [&] { return state("1 из 3", "идёт"); }));

    // Its last answers, and the figures count it once it is over.
    candidate.selectOption(1);
    quiz.SubmitAnswer();
    candidate.checks = {1, 0, 1, 0};
    quiz.SubmitAnswer();
    ASSERT_FALSE(quiz.testOpen());
    EXPECT_TRUE(hall::testing::ShownWhen(hall, [&] { return state("3 из 3", "завершена"); }));
    EXPECT_EQ(view.figures.front(),
              std::pair(QStringLiteral("Завершённых попыток"), QStringLiteral("4")));
}

}  // namespace
}  // namespace examforge::testing

// The editor's session asks the application for its folders, as in the program.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("results-end-to-end-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
