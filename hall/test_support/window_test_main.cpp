// The hall's window tests need a QApplication; they run on the offscreen
// platform unless another one is asked for, with the user's data folder of
// their own, where the runner's journal writes too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "journal/test_support/own_data_folder.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("examdesk"));
    const journal::testing::OwnDataFolder data;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
