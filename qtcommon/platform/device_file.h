// Writing in place to an output that is a device or a FIFO (/dev/null, a
// terminal, a named pipe; NUL or CON on Windows): a temporary file renamed
// over it would put a plain file in its place.
#pragma once

#include <QString>

namespace examforge {

enum class DeviceOpening {
    NotADevice,  // a plain file, a folder, nothing there, or no way to open it
    Opened,      // a device or a FIFO, open for writing
    NoReader,    // a FIFO that nobody reads: writing would wait for one
    Unwritable,  // a device file with no device behind it, or a socket
};

class DeviceFile {
  public:
    DeviceFile() = default;
    ~DeviceFile() { close(); }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    // Opens `path`, or what a symbolic link there leads to, for writing when
    // it is a device or a FIFO, without waiting for a FIFO's reader and
    // without creating anything. The type is told on the open descriptor, so
    // a file swapped in meanwhile is never taken for another kind.
    DeviceOpening open(const QString& path);
    // The C runtime descriptor while open, else -1.
    int handle() const { return fd_; }
    void close();

  private:
    int fd_ = -1;
};

}  // namespace examforge
