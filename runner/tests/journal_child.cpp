// A runner in a process of its own with the real journal, for the tests that
// run many at once or kill one: it takes the test at TEST_PATH, answering
// question n with answer n mod 4 + 1, and writes "answered N" to its output
// once the N-th answer is graded (and so in the journal), then "finished".
// Usage: runner_journal_child TEST_PATH [HOLD]. With HOLD it writes "ready"
// before answer HOLD and waits for a line on its input, so that many can
// finish at the same moment.
#include <QCoreApplication>
#include <iostream>
#include <string>

#include "journal/attempt_journal.h"
#include "journal/test_support/own_data_folder.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("examdesk"));
    const journal::testing::OwnDataFolder data;  // the test's
    const int hold = argc > 2 ? std::stoi(argv[2]) : 0;

    examdesk::testing::FakeQuizView view;
    journal::AttemptJournal journal;
    examdesk::QuizSession session(view, QStringLiteral(","), journal);
    session.InitSession();
    // As Qt reads the command line, so that a test's name arrives whole with any letters.
    view.dialogAnswers = {QCoreApplication::arguments().at(1)};
    session.OpenTest();
    if (!session.testOpen()) return 1;
    std::cout << "opened" << std::endl;

    for (int n = 1; session.testOpen(); ++n) {
        if (n == hold) {
            std::cout << "ready" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        }
        view.selectOption(n % 4);
        session.SubmitAnswer();
        std::cout << "answered " << n << std::endl;
    }
    std::cout << "finished" << std::endl;
    return 0;
}
