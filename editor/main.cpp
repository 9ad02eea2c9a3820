// examforge, the test editor: one window over one editor session.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "editor/editor_session.h"
#include "editor/editor_window.h"

int main(int argc, char* argv[]) {
    // The program takes no options: only its own name goes to the toolkit.
    (void)argc;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    // A restart closes the window and loads it again; the program ends only
    // when the window stays closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // The toolkit's own button and dialog texts in Russian, like the rest of
    // the window.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }

    examforge::EditorWindow window;
    examforge::EditorSession session(window, examforge::StagingPlaces::ForThisProgram());
    window.attach(session);
    QObject::connect(&window, &examforge::EditorWindow::closedForGood, &app,
                     [] { QCoreApplication::exit(0); });
    window.load();
    return app.exec();
}
