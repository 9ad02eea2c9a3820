#include "qtcommon/platform/device_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "qtcommon/platform/folder_handle.h"
#endif

namespace examforge {

#ifdef _WIN32

// A device (NUL, CON, COM1) is a character file and a named pipe a pipe;
// only a disk file is written beside and renamed.
DeviceOpening DeviceFile::open(const QString& path) {
    close();
    if (path.isEmpty()) return DeviceOpening::NotADevice;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return DeviceOpening::NotADevice;
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        CloseHandle(file);
        return DeviceOpening::NotADevice;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(file);
        return DeviceOpening::NotADevice;
    }
    return DeviceOpening::Opened;
}

void DeviceFile::close() {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
}

#else

DeviceOpening DeviceFile::open(const QString& path) {
    close();
    if (path.isEmpty()) return DeviceOpening::NotADevice;
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK a FIFO would wait here for a reader; nothing is
    // truncated, so a plain file opened on the way is left as it is.
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a FIFO, a device file or a socket fails so.
        if (errno != ENXIO && errno != ENODEV) return DeviceOpening::NotADevice;
        struct stat status {};
        return stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode)
                   ? DeviceOpening::NoReader
                   : DeviceOpening::Unwritable;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        ::close(fd);
        return DeviceOpening::NotADevice;
    }
    // The writes wait for a slow reader as they would on standard output.
    if (!MakeBlocking(fd)) {
        ::close(fd);
        return DeviceOpening::Unwritable;
    }
    fd_ = fd;
    return DeviceOpening::Opened;
}

void DeviceFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

#endif

}  // namespace examforge
