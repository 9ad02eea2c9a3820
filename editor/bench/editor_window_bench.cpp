// Showing an endless word in the editor's boxes, and typing into it: the text
// is set through the view, the window lays it out and paints, and a screen
// reader reads it back through the accessibility interface. The time should
// grow no faster than the text; a blink of the cursor in it, not with it.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "editor/editor_session.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/window_layout.h"
#include "qtcommon/test_support/window_bench_support.h"

namespace examforge {
namespace {

using qtcommon::bench::EndlessWord;
using qtcommon::bench::MeasureShowing;
using qtcommon::bench::OverTextLengths;

QPlainTextEdit* Box(Form2& window, int k) {
    return window.findChild<QPlainTextEdit*>(QString::fromUtf8(layout::TextBoxes[k].name));
}

void ShowWindow(benchmark::State& state, Form2& window) {
    window.showWindow();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window did not show");
}

void BM_ShowEndlessQuestion(benchmark::State& state) {
    Form2 window;
    EditorView& view = window;
    ShowWindow(state, window);
    MeasureShowing(state, Box(window, QuestionBox),
                   [&](const QString& text) { view.setText(QuestionBox, text); });
}
BENCHMARK(BM_ShowEndlessQuestion)->Apply(OverTextLengths);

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
BENCHMARK(BM_TypeIntoEndlessQuestion)->Apply(OverTextLengths);

// With an endless question in the focused box, what one blink of its cursor
// does: the cursor's place asked and the box repainted there.
void BM_BlinkInEndlessQuestion(benchmark::State& state) {
    const qsizetype length = state.range(0);
    Form2 window;
    EditorView& view = window;
    ShowWindow(state, window);
    QPlainTextEdit* box = Box(window, QuestionBox);
    view.setText(QuestionBox, EndlessWord(length, u'а'));
    box->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        const QRect cursor = box->cursorRect();
        box->viewport()->repaint(cursor);
        benchmark::DoNotOptimize(cursor);
    }
    if (view.text(QuestionBox).size() != length) state.SkipWithError("the text changed");
    state.SetComplexityN(length);
}
BENCHMARK(BM_BlinkInEndlessQuestion)->Apply(OverTextLengths);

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
BENCHMARK(BM_CommitEndlessQuestion)->Apply(OverTextLengths);

}  // namespace
}  // namespace examforge

int main(int argc, char** argv) { return qtcommon::bench::RunWindowBenchmarks(argc, argv); }
