#include "hall/serve_clock.h"

#ifdef EXAMHALL_TEST_CLOCK
#include <QFile>
#include <QString>
#include <QtGlobal>
#endif

namespace hall {

#ifdef EXAMHALL_TEST_CLOCK
namespace {

// The system's time and the seconds the file holds (none while it is
// missing or holds no number), read at each look so that a test moves the
// clock on while the server runs.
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
#endif

const lab::Clock& ServeClock() {
#ifdef EXAMHALL_TEST_CLOCK
    static const QString path = qEnvironmentVariable("EXAMHALL_CLOCK_OFFSET_FILE");
    static const OffsetFileClock moved(path);
    if (!path.isEmpty()) return moved;
#endif
    return lab::SystemClock();
}

}  // namespace hall
