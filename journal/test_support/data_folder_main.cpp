// Tests of the journal keep the user's data folder, where attempts go when
// the folder beside a test fails, in a folder of their own; child programs
// they start share it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "journal/test_support/own_data_folder.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("examdesk"));
    const journal::testing::OwnDataFolder data;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
