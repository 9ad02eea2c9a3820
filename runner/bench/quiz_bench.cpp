// Opening a test and one "Следующий вопрос" step cost the same whatever the
// size of the test and the position of the question: the session reads one
// line at a time.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "runner/test_support/large_test_file.h"

namespace examdesk {
namespace {

inline constexpr std::int64_t LargeTest = 100'000;
inline constexpr std::int64_t MeasuredSteps = 20'000;

// The tests, written once per run.
const QString& TestOf(std::int64_t questions) {
    static QTemporaryDir folder;
    static std::map<std::int64_t, QString> paths;
    auto [at, added] = paths.try_emplace(questions);
    if (added) {
        at->second = QDir(folder.path()).filePath(QStringLiteral("%1.kvt").arg(questions));
        bench::WriteLargeTest(at->second, questions);
    }
    return at->second;
}

void BM_OpenTest(benchmark::State& state) {
    const QString& path = TestOf(state.range(0));
    testing::FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    for (auto _ : state) {
        view.dialogAnswers.push_back(path);
        session.OpenTest();
        if (!session.testOpen()) state.SkipWithError("the test did not open");
    }
}
BENCHMARK(BM_OpenTest)->Arg(1)->Arg(LargeTest)->Unit(benchmark::kMicrosecond);

// One step per iteration, from the question at range(0) of the large test on.
void BM_NextQuestion(benchmark::State& state) {
    testing::FakeQuizView view;
    QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(TestOf(LargeTest));
    session.OpenTest();
    for (std::int64_t i = 1; i < state.range(0); ++i) session.SubmitAnswer();
    for (auto _ : state) session.SubmitAnswer();
    if (!session.testOpen()) state.SkipWithError("the test ended while measuring");
}
BENCHMARK(BM_NextQuestion)
    ->Arg(1)
    ->Arg(70'000)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace examdesk

BENCHMARK_MAIN();
