/*
 * Opens a file for reading after checking that it is regular and not too large, and hands it out
 * as a descriptor, a stream or a QFile. The descriptor version does the platform's work and the
 * other two wrap its result. The checks are made on the open file, so a path replaced meanwhile
 * cannot change what was judged. Whoever ends up holding the descriptor closes it: the caller, the
 * stream's buffer or the QFile.
 */
#include "qtcommon/platform/readable_file.h"

#include <cstdint>
#include <ext/stdio_filebuf.h>

#include "qtcommon/platform/folder_handle.h"
#include "testfile/line_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace examforge {

namespace {

QString NotRegular() { return QStringLiteral("это не обычный файл"); }

QString TooLarge() {
    return QStringLiteral("файл больше %1 МиБ").arg(testfile::LargestFile / (1024 * 1024));
}

// A stream over a C runtime descriptor, which its buffer closes.
class DescriptorStream : public std::istream {
  public:
    explicit DescriptorStream(int fd)
        : std::istream(nullptr), buffer_(fd, std::ios::in | std::ios::binary) {
        // The base is built before buffer_, so it starts with no buffer and in a bad state;
        // setting the buffer here also clears that state.
        rdbuf(&buffer_);
    }

  private:
    __gnu_cxx::stdio_filebuf<char> buffer_;
};

}  // namespace

#ifdef _WIN32

int OpenForSharedReading(const QString& path, QString* reason) {
    const auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return -1;
    };
    if (path.isEmpty()) return fail(qt_error_string(ERROR_FILE_NOT_FOUND));
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail(qt_error_string(int(GetLastError())));
    BY_HANDLE_FILE_INFORMATION information;
    // The type is asked first, as pipes and consoles are not disk files; information is filled
    // only when that holds.
    const bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(file, &information) &&
                         !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!regular) {
        CloseHandle(file);
        return fail(NotRegular());
    }
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    const auto size = (std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (size > testfile::LargestFile) {
        CloseHandle(file);
        return fail(TooLarge());
    }
    // On success the descriptor owns the handle, and closing it closes both; only on failure must
    // the handle be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return fail(qt_error_string(EMFILE));
    }
    return fd;
}

#else

int OpenForSharedReading(const QString& path, QString* reason) {
    const auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return -1;
    };
    if (path.isEmpty()) return fail(qt_error_string(ENOENT));
    // Not blocking, so that a FIFO without a writer cannot hold the opening;
    // what is opened is then told by its descriptor, never by the path again.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(qt_error_string(errno));
    // The reason is built before this runs, so close cannot overwrite the errno it was made from.
    const auto refuse = [&](const QString& why) {
        close(fd);
        return fail(why);
    };
    struct stat status {};
    if (fstat(fd, &status) != 0) return refuse(qt_error_string(errno));
    if (!S_ISREG(status.st_mode)) return refuse(NotRegular());
    if (std::uint64_t(status.st_size) > testfile::LargestFile) return refuse(TooLarge());
    // O_NONBLOCK served only the opening; the caller gets a descriptor that waits as usual.
    if (!MakeBlocking(fd)) return refuse(qt_error_string(errno));
    return fd;
}

#endif

std::unique_ptr<std::istream> OpenForSharedReading(const QString& path) {
    const int fd = OpenForSharedReading(path, nullptr);
    if (fd < 0) return nullptr;
    return std::make_unique<DescriptorStream>(fd);
}

bool OpenForSharedReading(const QString& path, QFile& file, QString& reason) {
    const int fd = OpenForSharedReading(path, &reason);
    if (fd < 0) return false;
    // The QFile takes over the descriptor only when this succeeds, so after a failure it is closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = file.errorString();
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        return false;
    }
    return true;
}

}  // namespace examforge
