// examhall_serve_test_clock --serve TEST.kvt [options]: examhall --serve for
// the lab page's browser tests, whose clock they move on so that a time limit
// runs out without waiting for it: the system's time and the seconds held by
// the file EXAMHALL_CLOCK_OFFSET_FILE names (none while it is missing or
// holds no number), read at each look. Built with the tests, never installed:
// examhall itself goes by the system's clock alone.
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <utility>

#include "hall/serve_mode.h"
#include "lab/clock.h"

namespace {

class OffsetFileClock final : public lab::Clock {
  public:
    explicit OffsetFileClock(QString path) : path_(std::move(path)) {}

    QDateTime now() const override {
        QFile file(path_);
        const qint64 seconds =
            file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
        return lab::SystemClock().now().addSecs(seconds);
    }

  private:
    QString path_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const OffsetFileClock clock(qEnvironmentVariable("EXAMHALL_CLOCK_OFFSET_FILE"));
    return hall::Serve(argc, argv, clock);
}
