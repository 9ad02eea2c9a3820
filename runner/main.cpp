// examdesk: a candidate opens a test file, or a test served by the lab's
// server (examdesk http://HOST:PORT/), answers its questions one at a time
// and sees the counts of right and wrong answers and their share.
#include "lab/lab_client.h"
#include "qtcommon/platform/termination_signal.h"
#include "qtcommon/window_program.h"
#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    qtcommon::WindowProgram program(
        argc, argv,
        {"org.examforge.Runner",
         QStringLiteral("Прохождение тестов с выбором ответа: открывает окно «Тест», а в нём "
                        "ФАЙЛ, если он назван, или тест по сети по адресу "
                        "http://АДРЕС:ПОРТ/.")});

    // A logout or a shutdown ends the attempt running as closing the window does.
    examforge::QuitOnTerminationSignal(program.application());
    examdesk::Form1 window;
    window.show();
    const QString argument = program.fileToOpen();
    if (lab::IsServedAddress(argument)) {
        window.openServedOnceShown(QUrl(argument));
    } else if (!argument.isEmpty()) {
        window.openOnceShown(argument);
    }
    return QApplication::exec();
}
