// Files from elsewhere that no test is, made for real on POSIX systems for the
// tests of both programs, and a watch over an opening of one that must return
// at once.
#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qtcommon::testing {

// Each makes such a file at `path`; false when it cannot be made.
bool MakeLinkToDevZero(const QString& path);  // a symbolic link to an endless device
bool MakeFifo(const QString& path);           // a FIFO that no one writes to
bool MakeFolder(const QString& path);
bool MakeSocket(const QString& path);  // a UNIX socket no one listens on

// Watches, while it lives, a program's opening of the file at `path`, so that
// a regression fails the test instead of hanging it. A minute on, it opens
// the file for writing, which lets a reader that a FIFO holds in open() go,
// and tells that it had to; a minute later still (a reading without end) it
// ends the test program with a failure.
class OpeningWatchdog {
  public:
    explicit OpeningWatchdog(const QString& path);
    ~OpeningWatchdog();
    OpeningWatchdog(const OpeningWatchdog&) = delete;
    OpeningWatchdog& operator=(const OpeningWatchdog&) = delete;

    // True once the opening held past the first minute.
    bool held();

  private:
    void watch(const QString& path);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool held_ = false;
    std::thread thread_;
};

}  // namespace qtcommon::testing
