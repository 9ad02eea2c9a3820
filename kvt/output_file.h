// Where a command writes: a file that appears whole or not at all, or, for
// "-", standard output, which gets the bytes only once they are all there, as
// a device or a FIFO named as the output does (written in place, never
// replaced by a file).
#pragma once

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>
#include <QTextStream>

#include "kvt/descriptor_output.h"
#include "qtcommon/platform/device_file.h"

namespace kvt {

class OutputFile {
  public:
    explicit OutputFile(const QString& path);

    // Opens the output, telling `errors` why when it cannot.
    bool open(QTextStream& errors);
    // Opens the output; errorString() tells why when it cannot.
    bool open();
    QIODevice& device() { return written_; }
    // Nothing appears; a file that was there stays as it was.
    void cancel();
    // Puts the whole output in its place; false when that failed, and then,
    // for a file, nothing appears.
    bool commit();
    // Why the output could not be written, however far the writing got.
    QString errorString() const;
    // The output in messages: "файл ИМЯ" or "стандартный вывод".
    QString description() const;

  private:
    // Standard output and devices get a copy of the spooled file.
    bool spooled() const { return toStandardOutput_ || toDevice_; }
    bool commitFile();
    bool copyOut();

    bool toStandardOutput_;
    bool toDevice_ = false;
    QSaveFile saved_;
    examforge::DeviceFile device_;  // when the output is a device or a FIFO
    QTemporaryFile spooled_;        // for standard output or a device
    DescriptorOutput written_;      // onto the saved or the spooled file
    QString error_;                 // why opening or committing failed, when no device tells
};

}  // namespace kvt
