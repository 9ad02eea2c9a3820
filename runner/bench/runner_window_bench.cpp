// Showing a question of one endless word in the runner's window: the text is
// set through the view, the window lays it out and paints, and a screen
// reader reads it back through the accessibility interface. The time should
// grow no faster than the text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "qtcommon/bench/window_bench_support.h"
#include "runner/runner_window.h"

namespace examdesk {
namespace {

using qtcommon::bench::EndlessWord;
using qtcommon::bench::ReadAsScreenReader;

QPlainTextEdit* QuestionBox(Form1& form) {
    return form.findChild<QPlainTextEdit*>(QStringLiteral("Text1_0"));
}

void BM_ShowEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    Form1 form;
    QuizView& view = form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window did not show");
    for (int k = 0; k < BoxCount; ++k) {
        view.setBoxVisible(k, true);
        view.setBoxReadOnly(k);
    }
    QPlainTextEdit* box = QuestionBox(form);
    char16_t letter = u'а';
    for (auto _ : state) {
        view.setBoxText(0, EndlessWord(length, letter));
        QApplication::processEvents();
        box->repaint();
        if (ReadAsScreenReader(box) != length) state.SkipWithError("the text is not all there");
        letter = letter == u'а' ? u'б' : u'а';
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_ShowEndlessQuestion)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// With an endless question on screen, one scroll step and one repaint.
void BM_ScrollEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    Form1 form;
    QuizView& view = form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window did not show");
    view.setBoxVisible(0, true);
    view.setBoxReadOnly(0);
    view.setBoxText(0, EndlessWord(length, u'а'));
    QApplication::processEvents();
    QPlainTextEdit* box = QuestionBox(form);
    QScrollBar* bar = box->verticalScrollBar();
    for (auto _ : state) {
        bar->triggerAction(bar->value() < bar->maximum() ? QAbstractSlider::SliderSingleStepAdd
                                                         : QAbstractSlider::SliderToMinimum);
        box->repaint();
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_ScrollEndlessQuestion)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace examdesk

int main(int argc, char** argv) { return qtcommon::bench::RunWindowBenchmarks(argc, argv); }
