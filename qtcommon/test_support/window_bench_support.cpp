#include "qtcommon/test_support/window_bench_support.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

namespace qtcommon::bench {

QString EndlessWord(qsizetype length, char16_t letter) { return QString(length, QChar(letter)); }

namespace {

// What a screen reader asks of a box: its value, and its text by characters.
// The number of characters, or -1 when the two disagree or the box has no
// text interface.
qsizetype ReadAsScreenReader(QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    if (accessible == nullptr) return -1;
    const QString value = accessible->text(QAccessible::Value);
    QAccessibleTextInterface* text = accessible->textInterface();
    if (text == nullptr) return -1;
    const int count = text->characterCount();
    benchmark::DoNotOptimize(text->text(0, count).size());
    return value.size() == count ? count : -1;
}

}  // namespace

void OverTextLengths(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(10)
        ->Range(10'000, 1'000'000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}

void MeasureShowing(benchmark::State& state, QPlainTextEdit* box,
                    const std::function<void(const QString&)>& show) {
    const qsizetype length = state.range(0);
    char16_t letter = u'а';
    for (auto _ : state) {
        show(EndlessWord(length, letter));
        QApplication::processEvents();
        box->repaint();
        if (ReadAsScreenReader(box) != length) state.SkipWithError("the text is not all there");
        letter = letter == u'а' ? u'б' : u'а';
    }
    state.SetComplexityN(length);
}

int RunWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The boxes report every change of their text, as while a screen reader runs.
    QAccessible::setActive(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qtcommon::bench
