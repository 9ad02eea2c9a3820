// examforge, the test editor: one window over one editor session.
#include <QApplication>

#include "editor/editor_session.h"
#include "editor/editor_window.h"
#include "qtcommon/font_catalogue.h"
#include "qtcommon/toolkit_texts.h"

int main(int argc, char* argv[]) {
    // The program takes no options: only its own name goes to the toolkit.
    (void)argc;
    qtcommon::EarlyFontCatalogue fonts;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    // A restart closes the window and loads it again; the program ends only
    // when the window stays closed.
    QApplication::setQuitOnLastWindowClosed(false);

    qtcommon::InstallRussianToolkitTexts(app);
    fonts.wait();

    examforge::Form2 window;
    examforge::EditorSession session(window, examforge::StagingPlaces::ForThisProgram());
    window.attach(session);
    QObject::connect(&window, &examforge::Form2::closedForGood, &app,
                     [] { QCoreApplication::exit(0); });
    window.load();
    return app.exec();
}
