// examdesk: a candidate opens a test file, answers its questions one at a
// time and sees the counts of right and wrong answers and their share.
#include <QApplication>

#include "qtcommon/font_catalogue.h"
#include "qtcommon/toolkit_texts.h"
#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    // The program takes no options: only its own name goes to the toolkit.
    (void)argc;
    qtcommon::EarlyFontCatalogue fonts;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication application(toolkitArgc, toolkitArgv);

    qtcommon::InstallRussianToolkitTexts(application);
    fonts.wait();

    examdesk::Form1 window;
    window.show();
    return application.exec();
}
