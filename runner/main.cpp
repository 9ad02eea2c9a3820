// examdesk: a candidate opens a test file, answers its questions one at a
// time and sees the counts of right and wrong answers and their share.
#include "qtcommon/platform/termination_signal.h"
#include "qtcommon/window_program.h"
#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    qtcommon::WindowProgram program(
        argc, argv,
        {"org.examforge.Runner",
         QStringLiteral("Прохождение тестов с выбором ответа: открывает окно «Тест», а в нём "
                        "ФАЙЛ, если он назван.")});

    // A logout or a shutdown ends the attempt running as closing the window does.
    examforge::QuitOnTerminationSignal(program.application());
    examdesk::Form1 window;
    window.show();
    if (!program.fileToOpen().isEmpty()) window.openOnceShown(program.fileToOpen());
    return QApplication::exec();
}
