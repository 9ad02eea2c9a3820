// Decoded text of an input file, a line at a time, in the encoding it was
// written in.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

#include "kvt/bank.h"
#include "kvt/device_lines.h"

namespace kvt {

enum class InputEncoding { Detect, Utf8, Windows1251 };

// The encoding named on the command line ("utf-8", "windows-1251", "cp1251"
// and the like, any case); nothing for a name it does not know.
std::optional<InputEncoding> ParseEncodingName(const QString& name);

// Reads lines from a device. With Detect, the device is read once ahead to
// tell UTF-8 (with or without BOM) from Windows-1251, the encoding of text
// files from Windows that are not valid UTF-8; then it is read again from the
// start, so it must be seekable. A BOM is never part of the text.
class DeviceInputText : public InputText {
  public:
    DeviceInputText(QIODevice& device, InputEncoding encoding);

    std::optional<QString> readLine() override;
    int lineNumber() const override { return lineNumber_; }

    // The encoding the lines are decoded from (never Detect).
    InputEncoding encoding() const { return encoding_; }

  private:
    InputEncoding encoding_;  // told before the lines are read
    DeviceLines lines_;
    int lineNumber_ = 0;
    bool bomChecked_ = false;
};

// True when the device, from where it stands to its end, is valid UTF-8.
bool IsValidUtf8(QIODevice& device);

// A line of Windows-1251 bytes as text.
QString DecodeWindows1251(const QByteArray& bytes);

}  // namespace kvt
