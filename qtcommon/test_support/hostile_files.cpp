/*
 * Makes file system entries that are not regular files, and runs a second thread that steps in
 * when opening one takes too long. The watchdog's thread waits on a condition variable in two
 * stages of a minute each, and the destructor ends either wait early. The mutex guards both flags.
 */
#include "qtcommon/test_support/hostile_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace qtcommon::testing {

bool MakeLinkToDevZero(const QString& path) {
    return symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
}

bool MakeFifo(const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool MakeFolder(const QString& path) { return QDir().mkdir(path); }

bool MakeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating null, which the zeroed address supplies.
    if (std::size_t(name.size()) >= sizeof(address.sun_path)) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor leaves the socket's file in place.
    if (fd >= 0) close(fd);
    return bound;
}

// The thread takes its own copy of the path and starts last, once the mutex and flags it uses
// exist.
OpeningWatchdog::OpeningWatchdog(const QString& path) : thread_([this, path] { watch(path); }) {}

OpeningWatchdog::~OpeningWatchdog() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool OpeningWatchdog::held() {
    std::lock_guard lock(mutex_);
    return held_;
}

void OpeningWatchdog::watch(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    constexpr auto Patience = std::chrono::seconds(60);
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so held() and the destructor can get in meanwhile.
    if (wake_.wait_for(lock, Patience, [this] { return done_; })) return;
    held_ = true;
    // Without blocking: a FIFO that no one reads refuses a writer at once.
    const int fd = open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    if (wake_.wait_for(lock, Patience, [this] { return done_; })) return;
    std::fprintf(stderr, "the opening of %s has not returned for two minutes\n", name.constData());
    std::fflush(stderr);
    // Ends the process without unwinding, as the stuck thread could not be joined.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qtcommon::testing
