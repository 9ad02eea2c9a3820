// The lines of a device, read in large chunks: QIODevice::readLine goes a
// byte at a time on devices such as QBuffer. Lines end as the programs'
// shared line reader ends them in a test file.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace kvt {

// How much of a device is read at a time.
inline constexpr qint64 ReadChunkSize = 64 * 1024;

// Writes what is left of `from` to `to`, a chunk at a time; false when `to`
// took less than it was given.
bool CopyToEnd(QIODevice& from, QIODevice& to);

class DeviceLines {
  public:
    explicit DeviceLines(QIODevice& device) : device_(device) {}

    // The next line without its LF, and without a CR right before it or at
    // the end of the device; false when no byte was left.
    bool readLine(QByteArray& line);
    // The 1-based number of the line last read.
    int lineNumber() const { return lineNumber_; }

  private:
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // where the next line begins in the buffer
    bool atEnd_ = false;
    int lineNumber_ = 0;
};

}  // namespace kvt
