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
    int lineNumber() const override { return lines_.lineNumber(); }

  private:
    InputEncoding encoding_;  // told before the lines are read
    DeviceLines lines_;
    bool bomChecked_ = false;
};

}  // namespace kvt
