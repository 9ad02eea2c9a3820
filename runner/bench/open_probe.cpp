// examdesk_open_probe write N PATH: writes a test of N questions.
// examdesk_open_probe open PATH: opens it through the quiz session, as
// "Открыть" does, and takes one step; for measuring the peak memory.
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/large_test_file.h"

int main(int argc, char* argv[]) {
    using namespace examdesk;
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        bench::WriteLargeTest(QString::fromLocal8Bit(argv[3]), std::atoll(argv[2]));
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "open") != 0) {
        std::fprintf(stderr, "usage: %s write N PATH | open PATH\n", argv[0]);
        return 2;
    }
    testing::FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(QString::fromLocal8Bit(argv[2]));
    session.OpenTest();
    if (!session.testOpen()) return 1;
    session.SubmitAnswer();
    std::printf("opened; question of %lld characters; one step taken\n",
                static_cast<long long>(view.boxTexts[0].size()));
    return 0;
}
