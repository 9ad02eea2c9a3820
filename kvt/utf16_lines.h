// The lines of a UTF-16 text on a device, read in large chunks. Lines end at
// the unit LF, as DeviceLines ends them at the byte: without a CR right
// before it or at the end of the device.
#pragma once

#include <QIODevice>
#include <QString>

namespace kvt {

class Utf16Lines {
  public:
    Utf16Lines(QIODevice& device, bool bigEndian) : device_(device), bigEndian_(bigEndian) {}

    // The next line; false when nothing was left. `valid` is false for a line
    // with a surrogate out of its pair, or one that the device ends inside a
    // unit.
    bool readLine(QString& line, bool& valid);
    // The 1-based number of the line last read.
    int lineNumber() const { return lineNumber_; }

  private:
    // Appends the units of the next chunk; false at the end of the device.
    bool readChunk();

    QIODevice& device_;
    bool bigEndian_;
    QString text_;
    qsizetype start_ = 0;  // where the next line begins in text_
    QByteArray halfUnit_;  // a byte the last chunk ended in, waiting for its pair
    bool atEnd_ = false;
    int lineNumber_ = 0;
};

}  // namespace kvt
