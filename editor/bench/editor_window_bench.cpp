// Showing an endless word in the editor's boxes, and typing into it: the text
// is set through the view, the window lays it out and paints, and a screen
// reader reads it back through the accessibility interface. The time should
// grow no faster than the text.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "editor/editor_session.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/window_layout.h"

namespace examforge {
namespace {

// A text of `length` letters without a space or a line break; `letter`
// varies it from one iteration to the next.
QString EndlessWord(qsizetype length, char16_t letter) { return QString(length, QChar(letter)); }

QPlainTextEdit* Box(Form2& window, int k) {
    return window.findChild<QPlainTextEdit*>(QString::fromUtf8(layout::TextBoxes[k].name));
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

void ShowWindow(benchmark::State& state, Form2& window) {
    window.showWindow();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window did not show");
}

void BM_ShowEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    Form2 window;
    EditorView& view = window;
    ShowWindow(state, window);
    QPlainTextEdit* box = Box(window, QuestionBox);
    char16_t letter = u'а';
    for (auto _ : state) {
        view.setText(QuestionBox, EndlessWord(length, letter));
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

// With an endless question in the box and the cursor at its end, one letter
// typed and taken back again, each followed by a repaint.
void BM_TypeIntoEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    Form2 window;
    EditorView& view = window;
    ShowWindow(state, window);
    QPlainTextEdit* box = Box(window, QuestionBox);
    view.setText(QuestionBox, EndlessWord(length, u'а'));
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_X);
        box->repaint();
        QTest::keyClick(box, Qt::Key_Backspace);
        box->repaint();
    }
    if (view.text(QuestionBox).size() != length) state.SkipWithError("the text changed");
    state.SetComplexityN(length);
}
BENCHMARK(BM_TypeIntoEndlessQuestion)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// With an endless question on screen, one click on "Ещё один вопрос": the
// question is stored in the staging file and the boxes are emptied.
void BM_CommitEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    QTemporaryDir folder;
    Form2 window;
    EditorView& view = window;
    EditorSession session(window, {folder.filePath(QStringLiteral("program")), folder.path()},
                          MakeClockRandomSource());
    window.attach(session);
    window.load();
    auto* commit = window.findChild<QAbstractButton*>(QStringLiteral("Command2"));
    const QString endless = EndlessWord(length, u'ж');
    for (auto _ : state) {
        state.PauseTiming();
        view.setText(QuestionBox, endless);
        for (int k = 1; k < BoxCount; ++k) view.setText(k, QStringLiteral("ответ"));
        view.selectOption(0);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(commit, Qt::LeftButton);
        QApplication::processEvents();
        if (!view.text(QuestionBox).isEmpty()) state.SkipWithError("the question stayed");
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_CommitEndlessQuestion)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace examforge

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
