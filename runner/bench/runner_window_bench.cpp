// Showing a question of one endless word in the runner's window: the text is
// set through the view, the window lays it out and paints, and a screen
// reader reads it back through the accessibility interface. The time should
// grow no faster than the text.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "runner/runner_window.h"

namespace examdesk {
namespace {

// A text of `length` letters without a space or a line break; `letter`
// varies it from one iteration to the next.
QString EndlessWord(qsizetype length, char16_t letter) { return QString(length, QChar(letter)); }

QPlainTextEdit* QuestionBox(Form1& form) {
    return form.findChild<QPlainTextEdit*>(QStringLiteral("Text1_0"));
}

// What a screen reader asks of a box: its value, and its text by characters.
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As while a screen reader runs: the boxes report every change of their text.
    QAccessible::setActive(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
