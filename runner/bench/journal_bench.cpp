// What the journal costs a "Следующий вопрос" step: the same step without a
// journal (0) and with the real one (1), which writes the graded question to
// its file and waits for the disk. The test lies in the folder the benchmark
// runs in, so that the sync reaches a real disk, not a memory file system.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "journal/attempt_journal.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/large_test_file.h"

namespace examdesk {
namespace {

inline constexpr std::int64_t Questions = 10'000;
inline constexpr std::int64_t MeasuredSteps = 2'000;

void BM_SubmitAnswerJournal(benchmark::State& state) {
    QTemporaryDir folder(QDir::current().filePath(QStringLiteral("journal-bench-XXXXXX")));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("тест.kvt"));
    bench::WriteLargeTest(path, Questions);

    testing::FakeQuizView view;
    journal::NoRecorder none;
    journal::AttemptJournal journal;
    journal::AttemptRecorder& recorder =
        state.range(0) == 0 ? static_cast<journal::AttemptRecorder&>(none) : journal;
    QuizSession session(view, QStringLiteral(","), recorder);
    session.InitSession();
    view.dialogAnswers.push_back(path);
    session.OpenTest();
    for (auto _ : state) session.SubmitAnswer();
    if (!session.testOpen()) state.SkipWithError("the test ended while measuring");
    if (state.range(0) != 0 && journal.currentFile().isEmpty()) {
        state.SkipWithError("the journal wrote nothing");
    }
}
BENCHMARK(BM_SubmitAnswerJournal)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace examdesk
