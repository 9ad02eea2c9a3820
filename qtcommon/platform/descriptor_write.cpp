#include "qtcommon/platform/descriptor_write.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace examforge {

namespace {

// What one call is given at most: _write counts in an unsigned int.
constexpr qint64 MaxChunk = qint64(1) << 30;

}  // namespace

int WriteToDescriptor(int fd, const char* data, qint64 size) {
#ifdef _WIN32
    // A descriptor Qt makes for a file opens in text mode, which would turn
    // every LF into CR LF.
    if (_setmode(fd, _O_BINARY) == -1) return errno;
#endif
    while (size > 0) {
        const qint64 chunk = std::min(size, MaxChunk);
#ifdef _WIN32
        const qint64 taken = _write(fd, data, static_cast<unsigned int>(chunk));
#else
        const qint64 taken = ::write(fd, data, static_cast<size_t>(chunk));
#endif
        if (taken < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A file takes at least one byte or fails; a device that takes none
        // and says nothing would never take the rest.
        if (taken == 0) return EIO;
        data += taken;
        size -= taken;
    }
    return 0;
}

}  // namespace examforge
