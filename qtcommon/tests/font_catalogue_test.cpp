#include "qtcommon/font_catalogue.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// Started before the application, as the programs start it: the toolkit then
// takes the catalogue loaded beside it and finds the system's fonts in it.
TEST(EarlyFontCatalogue, LeavesTheToolkitTheSystemsFonts) {
    qtcommon::EarlyFontCatalogue fonts;
    int argc = 1;
    char name[] = "qtcommon_widgets_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    fonts.wait();
    fonts.wait();  // a second wait finds the load over

    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        << QFontDatabase::families().join(u',').toStdString();
}

}  // namespace
