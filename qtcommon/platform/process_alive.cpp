/*
 * Tells from a process id whether that process still runs, by asking the system without disturbing
 * it. Being refused access counts as running, since only an existing process can refuse.
 */
#include "qtcommon/platform/process_alive.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>

#include <cerrno>
#endif

namespace examforge {

#ifdef _WIN32

bool ProcessAlive(qint64 pid) {
    if (pid <= 0) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // An exited process can still be opened while others hold handles to it, so the wait below
    // decides.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

bool ProcessAlive(qint64 pid) {
    // Signal 0 delivers nothing and only checks; zero and negative ids would address process
    // groups.
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

#endif

}  // namespace examforge
