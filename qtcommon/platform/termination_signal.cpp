#include "qtcommon/platform/termination_signal.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace examforge {

#ifdef _WIN32

void QuitOnTerminationSignal(QCoreApplication& /*application*/) {}

#else

namespace {

// A signal handler may call nothing of the toolkit: it writes a byte into a
// pipe, whose other end the event loop watches.
int signalPipe[2] = {-1, -1};

extern "C" void OnTermination(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void QuitOnTerminationSignal(QCoreApplication& application) {
    if (signalPipe[0] >= 0) return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* const notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    // Once caught, the next SIGTERM ends the process as it would have.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
}

#endif

}  // namespace examforge
