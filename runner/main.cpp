// examdesk: a candidate opens a test file, answers its questions one at a
// time and sees the counts of right and wrong answers and their share.
#include <QApplication>

#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    examdesk::Form1 window;
    window.show();
    return application.exec();
}
