// Showing a question of one endless word in the runner's window: the text is
// set through the view, the window lays it out and paints, and a screen
// reader reads it back through the accessibility interface. The time should
// grow no faster than the text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "qtcommon/test_support/window_bench_support.h"
#include "runner/runner_window.h"

namespace examdesk {
namespace {

using qtcommon::bench::EndlessWord;
using qtcommon::bench::MeasureShowing;
using qtcommon::bench::OverTextLengths;

QPlainTextEdit* QuestionBox(Form1& form) {
    return form.findChild<QPlainTextEdit*>(QStringLiteral("Text1(0)"));
}

void BM_ShowEndlessQuestion(benchmark::State& state) {
    Form1 form;
    QuizView& view = form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("the window did not show");
    for (int k = 0; k < BoxCount; ++k) {
        view.setBoxVisible(k, true);
        view.setBoxReadOnly(k);
    }
    MeasureShowing(state, QuestionBox(form),
                   [&](const QString& text) { view.setBoxText(0, text); });
}
BENCHMARK(BM_ShowEndlessQuestion)->Apply(OverTextLengths);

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
BENCHMARK(BM_ScrollEndlessQuestion)->Apply(OverTextLengths);

}  // namespace
}  // namespace examdesk

int main(int argc, char** argv) { return qtcommon::bench::RunWindowBenchmarks(argc, argv); }
