// The lines of a device, read in large chunks: QIODevice::readLine goes a
// byte at a time on devices such as QBuffer. Lines end as the programs'
// shared line reader ends them in a test file.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace banks {

// Why a device is found damaged, and is not read on: a line longer than
// testfile::LongestLine, or more than testfile::LargestFile bytes.
enum class Damage { None, LineTooLong, FileTooLarge };

// How much of a device is read at a time.
inline constexpr qint64 ReadChunkSize = 64 * 1024;

// Writes what is left of `from` to `to`, a chunk at a time; false when `to`
// took less than it was given.
bool CopyToEnd(QIODevice& from, QIODevice& to);

enum class Copied { Whole, TooLarge, NotWritten };

// The same, but no more than testfile::LargestFile bytes: past them `from`
// is a file from elsewhere that is damaged or has no end (TooLarge).
Copied CopyNoLargerThanAFile(QIODevice& from, QIODevice& to);

class DeviceLines {
  public:
    explicit DeviceLines(QIODevice& device) : device_(device) {}

    // The next line without its LF, and without a CR right before it or at
    // the end of the device; false when no byte was left, or when the line
    // is longer than testfile::LongestLine or ends past testfile::LargestFile
    // bytes of the device: then the device is damaged and not read on.
    bool readLine(QByteArray& line);
    // The 1-based number of the line last read, or of the one found damaged.
    int lineNumber() const { return lineNumber_; }
    // Why the device is damaged; None while it is not.
    Damage damage() const { return damage_; }

  private:
    bool refuse(Damage damage);

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // where the next line begins in the buffer
    qint64 read_ = 0;      // bytes read from the device
    bool atEnd_ = false;
    int lineNumber_ = 0;
    Damage damage_ = Damage::None;
};

}  // namespace banks
