// The yardstick for start-up time: a bare QMainWindow of the size of the
// editor's or the runner's window, with a menu bar of the same items and
// nothing else. `bare_window editor` or `bare_window runner`.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

#include "editor/window_layout.h"
#include "runner/window_layout.h"

namespace {

void AddEditorMenus(QMainWindow& window) {
    for (const examforge::layout::Menu& m : examforge::layout::Menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(m.caption));
        for (const examforge::layout::MenuItem& item : m.items) {
            window.addAction(
                menu->addAction(QString::fromUtf8(item.caption), QKeySequence(item.shortcut)));
        }
    }
}

void AddRunnerMenus(QMainWindow& window) {
    for (const examdesk::layout::MenuItem& item : examdesk::layout::MenuCommands) {
        window.menuBar()->addAction(QString::fromUtf8(item.caption));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool editor = argc > 1 && std::strcmp(argv[1], "editor") == 0;

    QMainWindow window;
    window.menuBar()->setNativeMenuBar(false);
    auto* client = new QWidget(&window);
    if (editor) {
        window.setWindowTitle(QString::fromUtf8(examforge::layout::WindowCaption));
        client->setFixedSize(examforge::layout::ToPixels(examforge::layout::ClientWidth),
                             examforge::layout::ToPixels(examforge::layout::ClientHeight));
        AddEditorMenus(window);
    } else {
        window.setWindowTitle(QString::fromUtf8(examdesk::layout::WindowCaption));
        client->setFixedSize(examdesk::layout::ToPixels(examdesk::layout::ClientWidth),
                             examdesk::layout::ToPixels(examdesk::layout::ClientHeight));
        AddRunnerMenus(window);
    }
    window.setCentralWidget(client);
    window.show();
    return application.exec();
}
