// Speed of the results report: reading 1,000 and 10,000 attempts of a 100-question
// test from their files and taking each into the item analysis, then the
// figures of every question and of the test. The counter "per_attempt" is
// the time of one attempt; it should not grow with the number of attempts.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "journal/attempt_reader.h"
#include "report/item_analysis.h"
#include "report/test_questions.h"
#include "report/tools/results_sample.h"

namespace report {
namespace {

constexpr int Questions = 100;

struct Sample {
    QTemporaryDir folder;
    QString test;
};

// Each size's files are written once for every run of the benchmark.
const Sample& SampleOf(int attempts) {
    static std::map<int, std::unique_ptr<Sample>> samples;
    auto [place, added] = samples.try_emplace(attempts);
    if (added) {
        place->second = std::make_unique<Sample>();
        place->second->test = WriteResultsSample(place->second->folder.path(), Questions, attempts);
    }
    return *place->second;
}

void ReadAndAnalyse(benchmark::State& state) {
    const int attempts = int(state.range(0));
    const Sample& sample = SampleOf(attempts);
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    for (auto _ : state) {
        ItemAnalysis analysis(ReadTestQuestions(sample.test).questions, false);
        journal::ReadAttempts(
            journal::ResultFolders(sample.test),
            [&](const journal::Attempt& attempt) { analysis.add(attempt); },
            [](const journal::ReadFailure&) {});
        for (std::size_t index = 0; index < Questions; ++index) {
            benchmark::DoNotOptimize(analysis.question(index));
        }
        benchmark::DoNotOptimize(analysis.test());
    }
    state.counters["per_attempt"] =
        benchmark::Counter(double(attempts), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

BENCHMARK(ReadAndAnalyse)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace report

BENCHMARK_MAIN();
