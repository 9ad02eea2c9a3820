// What the benchmarks over the real windows share: endless texts, reading a
// box as a screen reader does, and a main that runs them offscreen.
#pragma once

#include <QString>

class QWidget;

namespace qtcommon::bench {

// A text of `length` letters without a space or a line break; `letter`
// varies it from one iteration to the next.
QString EndlessWord(qsizetype length, char16_t letter);

// What a screen reader asks of a box: its value, and its text by characters.
// The number of characters, or -1 when the two disagree or the box has no
// text interface.
qsizetype ReadAsScreenReader(QWidget* box);

// Runs the registered benchmarks with a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM names another) and the accessibility
// layer active, as while a screen reader runs.
int RunWindowBenchmarks(int argc, char** argv);

}  // namespace qtcommon::bench
