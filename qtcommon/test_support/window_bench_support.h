// What the benchmarks over the real windows share: endless texts, reading a
// box as a screen reader does, and a main that runs them offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <functional>

class QPlainTextEdit;
class QWidget;

namespace qtcommon::bench {

// A text of `length` letters without a space or a line break; `letter`
// varies it from one iteration to the next.
QString EndlessWord(qsizetype length, char16_t letter);

// The text lengths the window benchmarks go through, 10,000 to 1,000,000
// characters, with the growth of the time fitted to them.
void OverTextLengths(benchmark::internal::Benchmark* benchmark);

// Each iteration shows an endless word of the benchmark's length in `box`
// through `show` (the view's setter), lets the window lay it out and paint it,
// and reads it back as a screen reader does.
void MeasureShowing(benchmark::State& state, QPlainTextEdit* box,
                    const std::function<void(const QString&)>& show);

// Runs the registered benchmarks with a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM names another) and the accessibility
// layer active, as while a screen reader runs.
int RunWindowBenchmarks(int argc, char** argv);

}  // namespace qtcommon::bench
