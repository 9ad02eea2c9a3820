// examdesk: a candidate opens a test file, answers its questions one at a
// time and sees the counts of right and wrong answers and their share.
#include "qtcommon/window_program.h"
#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    (void)argc;
    qtcommon::WindowProgram program(argv[0]);

    examdesk::Form1 window;
    window.show();
    return QApplication::exec();
}
