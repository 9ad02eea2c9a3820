// The yardstick for start-up time: a bare QMainWindow of the size of the
// editor's or the runner's window, with its menu bar made from the window's
// own table by the same code, and nothing else: no session behind it, so its
// items call nothing. `bare_window editor` or `bare_window runner`.
#include <QApplication>
#include <QMainWindow>
#include <cstring>

#include "editor/window_layout.h"
#include "qtcommon/window_menus.h"
#include "runner/window_layout.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool editor = argc > 1 && std::strcmp(argv[1], "editor") == 0;

    QMainWindow window;
    auto* client = new QWidget(&window);
    if (editor) {
        window.setWindowTitle(QString::fromUtf8(examforge::layout::WindowCaption));
        client->setFixedSize(examforge::layout::ToPixels(examforge::layout::ClientWidth),
                             examforge::layout::ToPixels(examforge::layout::ClientHeight));
        qtcommon::MakeMenuBar(window, examforge::layout::MenuBar,
                              [] { return static_cast<examforge::EditorSession*>(nullptr); });
    } else {
        window.setWindowTitle(QString::fromUtf8(examdesk::layout::WindowCaption));
        client->setFixedSize(examdesk::layout::ToPixels(examdesk::layout::ClientWidth),
                             examdesk::layout::ToPixels(examdesk::layout::ClientHeight));
        qtcommon::MakeMenuBar(window, examdesk::layout::MenuBar,
                              [] { return static_cast<examdesk::QuizSession*>(nullptr); });
    }
    window.setCentralWidget(client);
    window.show();
    return application.exec();
}
