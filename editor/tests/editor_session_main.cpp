// The session tests run with a QCoreApplication, as the program does, so that
// the program's folder and the user's data location can be asked for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <cstdlib>
#include <cstring>

#include "editor/tests/editor_session_support.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], examforge::testing::LeaveLockOption) == 0) {
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        std::_Exit(lock.tryLock(0) ? 0 : 1);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("examforge-session-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
