// The lines of a UTF-16 text on a device, read in large chunks. Lines end at
// the unit LF, as DeviceLines ends them at the byte: without a CR right
// before it or at the end of the device.
#pragma once

#include <QIODevice>
#include <QString>

#include "banks/device_lines.h"

namespace banks {

class Utf16Lines {
  public:
    Utf16Lines(QIODevice& device, bool bigEndian) : device_(device), bigEndian_(bigEndian) {}

    // The next line; false when nothing was left. `valid` is false for a line
    // with a surrogate out of its pair, or one that the device ends inside a
    // unit. A line longer than testfile::LongestLine bytes, or one that ends
    // past testfile::LargestFile bytes of the device, is damage: false, and
    // nothing more is read.
    bool readLine(QString& line, bool& valid);
    // The 1-based number of the line last read, or of the one found damaged.
    int lineNumber() const { return lineNumber_; }
    // Why the device is damaged; None while it is not.
    Damage damage() const { return damage_; }

  private:
    // Appends the units of the next chunk; false at the end of the device.
    bool readChunk();
    bool refuse(Damage damage);

    QIODevice& device_;
    bool bigEndian_;
    QString text_;
    qsizetype start_ = 0;  // where the next line begins in text_
    QByteArray halfUnit_;  // a byte the last chunk ended in, waiting for its pair
    qint64 read_ = 0;      // bytes read from the device
    bool atEnd_ = false;
    int lineNumber_ = 0;
    Damage damage_ = Damage::None;
};

}  // namespace banks
