// examhall_open_probe [TEST ATTEMPTS]: opens TEST in the hall's window,
// offscreen, and ends once its ATTEMPTS attempts are shown and painted; with
// no test, shows the empty window and ends. For measuring the peak memory.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "hall/bench/load_watch.h"
#include "journal/test_support/own_data_folder.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: %s [TEST ATTEMPTS]\n", argv[0]);
        return 2;
    }
    const journal::testing::OwnDataFolder data;
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(QStringLiteral("hall.ini")), QSettings::IniFormat);
    hall::HallWindow window(settings);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    if (argc == 1) return 0;
    const auto times = hall::bench::OpenAndWatch(window, QString::fromLocal8Bit(argv[1]),
                                                 std::size_t(std::atoll(argv[2])));
    if (!times) return 1;
    std::printf(
        "first rows in %.0f ms, analysed in %.0f ms, shown in %.0f ms, longest stall %.0f ms\n",
        times->firstRowsMs, times->analysedMs, times->allShownMs, times->longestStallMs);
    return 0;
}
