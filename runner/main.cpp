// examdesk: a candidate opens a test file, answers its questions one at a
// time and sees the counts of right and wrong answers and their share.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "runner/runner_window.h"

int main(int argc, char* argv[]) {
    // The program takes no options: only its own name goes to the toolkit.
    (void)argc;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication application(toolkitArgc, toolkitArgv);

    // The toolkit's own button and dialog texts in Russian, like the rest of
    // the window.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }

    examdesk::Form1 window;
    window.show();
    return application.exec();
}
