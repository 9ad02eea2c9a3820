// examforge, the test editor: one window over one editor session.
#include "editor/editor_session.h"
#include "editor/editor_window.h"
#include "qtcommon/window_program.h"

int main(int argc, char* argv[]) {
    qtcommon::WindowProgram program(
        argc, argv,
        {"org.examforge.Editor",
         QStringLiteral("Редактор тестов с выбором ответа: открывает окно «Создание вопроса», "
                        "а в нём ФАЙЛ для изменения, если он назван.")});
    // A restart closes the window and loads it again; the program ends only
    // when the window stays closed.
    QApplication::setQuitOnLastWindowClosed(false);

    examforge::Form2 window;
    examforge::EditorSession session(window, examforge::StagingPlaces::ForThisProgram());
    window.attach(session);
    QObject::connect(&window, &examforge::Form2::closedForGood, &program.application(),
                     [] { QCoreApplication::exit(0); });
    window.load();
    if (!program.fileToOpen().isEmpty()) window.openOnceShown(program.fileToOpen());
    return QApplication::exec();
}
