// examhall_open_probe [TEST ATTEMPTS [tables]]: opens TEST in the hall's
// window, offscreen, and ends once its ATTEMPTS attempts are shown and
// painted; with no test, shows the empty window and ends. For measuring the
// peak memory. With "tables", it tells the bytes that its table of attempts
// takes instead of its times, as the heap that the window lets go when that
// table is emptied: its cells and what the window's views keep for each row
// (the texts the cells share with the analysis kept are the analysis's, and
// stay).
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "hall/bench/load_watch.h"
#include "journal/test_support/own_data_folder.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool tables = argc == 4 && qstrcmp(argv[3], "tables") == 0;
    if (argc != 1 && argc != 3 && !tables) {
        std::fprintf(stderr, "usage: %s [TEST ATTEMPTS [tables]]\n", argv[0]);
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
    if (!tables) {
        std::printf(
            "first rows in %.0f ms, analysed in %.0f ms, shown in %.0f ms, longest stall %.0f ms\n",
            times->firstRowsMs, times->analysedMs, times->allShownMs, times->longestStallMs);
        return 0;
    }
#ifdef __GLIBC__
    const std::size_t before = mallinfo2().uordblks;
    window.showTable(hall::TableName::Attempts, {});
    std::printf("%zu\n", (before - mallinfo2().uordblks) / 1024);
    return 0;
#else
    return 1;  // the heap's figures are glibc's
#endif
}
