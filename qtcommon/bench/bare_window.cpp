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
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Файл"));
    const std::pair<const char*, QKeyCombination> fileItems[] = {
        {"Создать", Qt::CTRL | Qt::Key_N},
        {"Сохранить(всё кроме текущего вопроса)", Qt::CTRL | Qt::Key_S},
        {"Открыть", Qt::CTRL | Qt::Key_O},
        {"Выход", Qt::CTRL | Qt::Key_E}};
    for (const auto& [caption, key] : fileItems) {
        // The menu owns the action; adding it to the window as well puts it, with its shortcut,
        // among the window's own actions.
        window.addAction(file->addAction(QString::fromUtf8(caption), QKeySequence(key)));
    }
    QMenu* marks = window.menuBar()->addMenu(QStringLiteral("Правильный ответ"));
    const Qt::Key markKeys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    for (int n = 1; n <= 4; ++n) {
        // Captions count from 1 and the key array from 0: №1 takes markKeys[0], F1, and №4 takes
        // markKeys[3], F4.
        window.addAction(
            marks->addAction(QStringLiteral("№%1").arg(n), QKeySequence(markKeys[n - 1])));
    }
}

// These entries sit directly on the bar, with no menu below them and no shortcut.
void AddRunnerMenus(QMainWindow& window) {
    window.menuBar()->addAction(QStringLiteral("Открыть"));
    window.menuBar()->addAction(QStringLiteral("Выход"));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Read after QApplication has taken its own options out of argv. Any other word, or none,
    // gives the runner's window.
    const bool editor = argc > 1 && std::strcmp(argv[1], "editor") == 0;

    QMainWindow window;
    // Keeps the bar inside the window even on a desktop that would show it elsewhere.
    window.menuBar()->setNativeMenuBar(false);
    auto* client = new QWidget(&window);
    if (editor) {
        window.setWindowTitle(QString::fromUtf8(examforge::layout::WindowCaption));
        // The editor's sizes are in twips and are divided into pixels here. The size is fixed on
        // the central widget, so the menu bar's height comes on top of it.
        client->setFixedSize(examforge::layout::ClientWidth / examforge::layout::TwipsPerPixel,
                             examforge::layout::ClientHeight / examforge::layout::TwipsPerPixel);
        AddEditorMenus(window);
    } else {
        window.setWindowTitle(QStringLiteral("Тест"));
        client->setFixedSize(examdesk::layout::ClientArea);
        AddRunnerMenus(window);
    }
    window.setCentralWidget(client);
    window.show();
    return application.exec();
}
