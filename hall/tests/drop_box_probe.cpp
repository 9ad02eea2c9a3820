// The hall's "Подготовить папку результатов…" for scripts/check_drop_box.sh,
// run as the teacher: hall_drop_box_probe TEST_PATH opens the test in the
// session, as the window does, prepares its results folder and prints what
// the teacher is told; the exit status is 1 when the folder was refused.
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <iostream>

#include "hall/hall_session.h"
#include "hall/test_support/fake_hall_view.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: hall_drop_box_probe TEST_PATH" << std::endl;
        return 2;
    }
    // The folders the session remembers go to a place of the probe's own.
    const QTemporaryDir own;
    QSettings settings(own.filePath(QStringLiteral("hall.ini")), QSettings::IniFormat);
    hall::testing::FakeHallView view;
    hall::HallSession session(view, settings);
    session.InitHall();
    view.fileAnswers.push_back(arguments[1]);
    session.OpenTest();
    if (!session.testOpen()) {
        std::cerr << "the test does not open: " << view.errors.front().toStdString() << std::endl;
        return 2;
    }
    session.PrepareResultsFolder();
    for (const QString& said : view.messages) std::cout << said.toStdString() << std::endl;
    for (const QString& said : view.errors) std::cout << said.toStdString() << std::endl;
    return view.errors.empty() && view.messages.size() == 1 ? 0 : 1;
}
