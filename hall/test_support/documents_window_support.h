// What the window tests of the documents share: a modal dialog reached
// once it shows, and pictures kept where the tester asks.
#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace hall::test_support {

// Runs `act` on the modal dialog the next operation opens, once it shows,
// looking for it a bounded number of times; the operation then returns when
// `act` closes it.
inline void WhenModalShows(std::function<void(QWidget*)> act, int tries = 500) {
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        } else if (tries > 0) {
            WhenModalShows(std::move(act), tries - 1);
        }
    });
}

// Where a test keeps the pictures it makes for a person to look at: the
// folder HALL_PICTURES names, or nowhere.
inline QString PicturePath(const QString& name) {
    const QString folder = qEnvironmentVariable("HALL_PICTURES");
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

}  // namespace hall::test_support
