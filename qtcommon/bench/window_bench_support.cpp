/*
 * Reads a box through the toolkit's accessibility interfaces and runs the benchmarks under an
 * application where those interfaces are active.
 */
#include "qtcommon/bench/window_bench_support.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace qtcommon::bench {

QString EndlessWord(qsizetype length, char16_t letter) { return QString(length, QChar(letter)); }

qsizetype ReadAsScreenReader(QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    if (accessible == nullptr) return -1;
    const QString value = accessible->text(QAccessible::Value);
    QAccessibleTextInterface* text = accessible->textInterface();
    if (text == nullptr) return -1;
    const int count = text->characterCount();
    // Keeps the compiler from dropping the read, whose result is otherwise unused. An empty box
    // gives 0, not -1.
    benchmark::DoNotOptimize(text->text(0, count).size());
    return value.size() == count ? count : -1;
}

int RunWindowBenchmarks(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The boxes report every change of their text, as while a screen reader runs.
    QAccessible::setActive(true);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so a leftover argument ends the run with 1 before
    // any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qtcommon::bench
