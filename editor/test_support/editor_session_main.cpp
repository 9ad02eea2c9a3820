// The session tests run with a QCoreApplication, as the program does, so that
// the program's folder and the user's data location can be asked for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QStringList>
#include <cstdlib>

#include "editor/test_support/editor_session_support.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The arguments as Qt reads them, so that a path with any letters arrives whole.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 &&
        arguments[1] == QLatin1String(examforge::testing::LeaveLockOption)) {
        QLockFile lock(arguments[2]);
        std::_Exit(lock.tryLock(0) ? 0 : 1);
    }
    QCoreApplication::setApplicationName("examforge-session-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
