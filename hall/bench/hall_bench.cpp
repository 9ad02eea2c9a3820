// Speed of the hall's window over 10,000 attempts of a 40-question test,
// offscreen: the time until the table of attempts paints its first rows
// ("first_rows_ms"), until every attempt and figure is shown and painted (the
// time of the benchmark), and the longest time the window's event loop did
// not turn meanwhile ("longest_stall_ms", the largest of the iterations).
// Beside it, kvt results' work on the same folder (KvtResults), which each
// iteration of OpenInHall does too, first and untimed ("kvt_ms"; "to_kvt" is
// the hall's time over kvt's), and the hall's reading thread's work alone
// (HallReading).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "hall/attempts_reader.h"
#include "hall/bench/load_watch.h"
#include "journal/test_support/own_data_folder.h"
#include "report/results_sources.h"
#include "report/test_questions.h"
#include "report/text_report.h"
#include "report/tools/results_sample.h"

namespace hall {
namespace {

constexpr int Questions = 40;
constexpr int Attempts = 10'000;

struct Sample {
    QTemporaryDir folder;
    QString test;
};

// Written once for every run of the benchmarks.
const Sample& TheSample() {
    static const auto sample = [] {
        auto made = std::make_unique<Sample>();
        made->test = report::WriteResultsSample(made->folder.path(), Questions, Attempts);
        return made;
    }();
    return *sample;
}

// What kvt results does with the folder: the gathering into the item
// analysis and the report as text. Gives the attempts taken.
std::size_t ReportAsKvtDoes(const QString& test) {
    report::ItemAnalysis analysis(report::ReadTestQuestions(test).questions, false);
    report::GatherAttempts(report::SourcesOf(test), analysis);
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    report::WriteTextReport(QStringLiteral("Пробный тест.kvt"), analysis, out);
    out.flush();
    benchmark::DoNotOptimize(text.data());
    return analysis.attempts();
}

void KvtResults(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReportAsKvtDoes(sample.test));
}
BENCHMARK(KvtResults)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hall's reading thread alone: the same gathering, and the tables and
// figures composed for the window.
void HallReading(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    const ReadingRequest request{0, report::SourcesOf(sample.test),
                                 report::ReadTestQuestions(sample.test).questions};
    AttemptsReader reader;
    for (auto _ : state) benchmark::DoNotOptimize(reader.Read(request).analysis.attempts());
}
BENCHMARK(HallReading)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenInHall(benchmark::State& state) {
    const Sample& sample = TheSample();
    if (sample.test.isEmpty()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    QTemporaryDir settingsFolder;
    double firstRows = 0;
    double kvt = 0;
    double shown = 0;
    double longestStall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        const std::size_t attempts = ReportAsKvtDoes(sample.test);
        kvt += double(clock.nsecsElapsed()) / 1e6;
        QSettings settings(settingsFolder.filePath(QStringLiteral("hall.ini")),
                           QSettings::IniFormat);
        HallWindow window(settings);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window did not show");
            return;
        }
        const std::optional<bench::LoadTimes> times =
            bench::OpenAndWatch(window, sample.test, attempts);
        if (!times) {
            state.SkipWithError("the attempts were not all shown");
            return;
        }
        state.SetIterationTime(times->allShownMs / 1e3);
        firstRows += times->firstRowsMs;
        shown += times->allShownMs;
        longestStall = std::max(longestStall, times->longestStallMs);
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["first_rows_ms"] = firstRows / iterations;
    state.counters["kvt_ms"] = kvt / iterations;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["to_kvt"] = shown / kvt;
}
BENCHMARK(OpenInHall)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
}  // namespace hall

// A QApplication on the offscreen platform (unless QT_QPA_PLATFORM names
// another), and a data folder of the benchmark's own, where the test's
// attempts are looked for too.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const journal::testing::OwnDataFolder data;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
