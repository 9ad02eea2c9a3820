// The lines of a device, read in large chunks: QIODevice::readLine goes a
// byte at a time on devices such as QBuffer.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace kvt {

class DeviceLines {
  public:
    explicit DeviceLines(QIODevice& device) : device_(device) {}

    // The next line without its LF, and without a CR right before it or at
    // the end of the device; false when no byte was left.
    bool readLine(QByteArray& line);

  private:
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // where the next line begins in the buffer
    bool atEnd_ = false;
};

}  // namespace kvt
