#include "hall/bench/load_watch.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace hall::bench {

namespace {

constexpr int AttemptsPage = 1;
constexpr int LoadingBound = 120'000;  // ms

// Calls `painting` as each paint of the object it watches begins.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(std::function<void()> painting) : painting_(std::move(painting)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painting_();
        return false;
    }

  private:
    std::function<void()> painting_;
};

}  // namespace

std::optional<LoadTimes> OpenAndWatch(HallWindow& window, const QString& test,
                                      std::size_t attempts) {
    window.findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(AttemptsPage);
    auto* table = window.findChild<QTableView*>(QStringLiteral("attemptsTable"));
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(); });
    loop.exec();  // the page painted before the clock starts

    LoadTimes times;
    QElapsedTimer clock;
    const auto now = [&clock] { return double(clock.nsecsElapsed()) / 1e6; };
    // Every attempt is shown once the session has shown their analysis and
    // the table holds their rows; the paint after that puts them on screen.
    bool analysed = false;
    bool allShown = false;
    const auto checkAllShown = [&] {
        if (allShown || !analysed || std::size_t(table->model()->rowCount()) < attempts) return;
        allShown = true;
        table->viewport()->update();
    };
    PaintWatch watch([&] {
        if (times.firstRowsMs < 0 && table->model()->rowCount() > 0) times.firstRowsMs = now();
        if (allShown && times.allShownMs < 0) {
            times.allShownMs = now();
            loop.exit();
        }
    });
    table->viewport()->installEventFilter(&watch);
    QObject::connect(&window.session(), &HallSession::attemptsShown, &loop, [&] {
        const report::ItemAnalysis* analysis = window.session().analysis();
        if (!analysed && analysis != nullptr && analysis->attempts() >= attempts) {
            analysed = true;
            times.analysedMs = now();
        }
        checkAllShown();
    });
    QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, &loop, checkAllShown);

    // A timer of 1 ms ticks as often as the loop turns: the longest gap
    // between its ticks is the longest one piece of work held the window.
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    double lastTick = 0;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const double tick = now();
        times.longestStallMs = std::max(times.longestStallMs, tick - lastTick);
        lastTick = tick;
    });
    QTimer::singleShot(LoadingBound, &loop, [&loop] { loop.exit(); });

    clock.start();
    ticks.start();
    window.openOnceShown(test);
    loop.exec();
    ticks.stop();
    table->viewport()->removeEventFilter(&watch);
    if (times.allShownMs < 0) return std::nullopt;
    return times;
}

}  // namespace hall::bench
