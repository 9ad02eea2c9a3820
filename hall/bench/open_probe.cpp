// examhall_open_probe [TEST ATTEMPTS [tables]]: opens TEST in the hall's
// window, offscreen, and ends once its ATTEMPTS attempts are shown and
// painted; with no test, shows the empty window and ends. For measuring the
// peak memory. With "tables", it tells the bytes of the tables it shows
// instead of its times, as the heap that one more composition of them from
// the analysis shown holds (the texts they share with the analysis not
// counted: they are the analysis's), which adds to the peak.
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
#include "hall/hall_tables.h"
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
    const hall::AnalysisShown shown = hall::ComposeAnalysis(*window.session().analysis());
    std::printf("%zu\n", (mallinfo2().uordblks - before) / 1024);
    return 0;
#else
    return 1;  // the heap's figures are glibc's
#endif
}
