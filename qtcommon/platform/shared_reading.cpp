/*
 * Opens a file as a binary input stream that goes on reading the same file after a rename puts
 * another in its place. Windows needs explicit sharing flags, so there a system handle becomes a
 * descriptor and then a stream; elsewhere a plain file stream is enough. Both return null when the
 * opening fails.
 */
#include "qtcommon/platform/shared_reading.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>
#include <ext/stdio_filebuf.h>
#else
#include <filesystem>
#include <fstream>
#endif

namespace examforge {

#ifdef _WIN32

namespace {

// A stream over a C runtime descriptor, which its buffer closes.
class DescriptorStream : public std::istream {
  public:
    explicit DescriptorStream(int fd)
        : std::istream(nullptr), buffer_(fd, std::ios::in | std::ios::binary) {
        rdbuf(&buffer_);
    }

  private:
    __gnu_cxx::stdio_filebuf<char> buffer_;
};

}  // namespace

std::unique_ptr<std::istream> OpenForSharedReading(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Sharing write and delete lets others write, rename or delete the file while this stream is
    // open.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    // Until the conversion succeeds the handle is still owned here; afterwards the stream's buffer
    // closes it through the descriptor.
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<DescriptorStream>(fd);
}

#else

std::unique_ptr<std::istream> OpenForSharedReading(const QString& path) {
    if (path.isEmpty()) return nullptr;
    auto stream = std::make_unique<std::ifstream>(std::filesystem::path(path.toStdU16String()),
                                                  std::ios::binary);
    // A file stream does not throw when its opening fails, so it is asked.
    if (!stream->is_open()) return nullptr;
    return stream;
}

#endif

}  // namespace examforge
