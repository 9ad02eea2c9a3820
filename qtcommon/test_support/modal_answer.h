// Answering a modal window (a dialog, a message box) in the window tests of
// every program, while the operation that shows it waits for it.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace qtcommon::testing {

// The visible window of the given kind, a dialog or a message box.
template <typename Window>
Window* FindShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Calls `answer` with the modal window of the given kind once it is shown;
// gives up after a few seconds so that a missing window fails, not hangs.
template <typename Window>
void WhenShown(std::function<void(Window*)> answer) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        Window* window = FindShown<Window>();
        if (!window && ++*tries < 300) return;
        timer->stop();
        timer->deleteLater();
        if (window) answer(window);
    });
    timer->start(10);
}

// Once the file dialog shows, types `path` into its name box and confirms
// it, as a person does; an empty path cancels the dialog. `shownFolder`,
// unless null, gets the folder the dialog showed first.
inline void ChooseInFileDialog(const QString& path, QString* shownFolder = nullptr) {
    WhenShown<QFileDialog>([path, shownFolder](QFileDialog* dialog) {
        if (shownFolder) *shownFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (path.isEmpty() || !name) {
            dialog->reject();
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

}  // namespace qtcommon::testing
