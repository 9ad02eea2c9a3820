// Decoded text of an input file, a line at a time, in the encoding it was
// written in.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

#include "banks/bank.h"
#include "banks/device_lines.h"
#include "banks/utf16_lines.h"

namespace banks {

// Utf16 leaves the byte order to the byte order mark or, without one, to the
// NUL bytes of the text.
enum class InputEncoding { Detect, Utf8, Windows1251, Utf16, Utf16LE, Utf16BE };

// The encoding named on the command line ("utf-8", "windows-1251", "cp1251",
// "utf-16le" and the like, any case); nothing for a name it does not know.
std::optional<InputEncoding> ParseEncodingName(const QString& name);

// The encoding's name in messages: "UTF-8", "UTF-16LE"...
QString EncodingName(InputEncoding encoding);

// A line that is not text in the encoding it was read in (no damage), or
// where the input turned out damaged.
struct DecodingFault {
    int line;
    InputEncoding encoding;
    Damage damage = Damage::None;
};

// Reads lines from a device. With Detect, a byte order mark tells UTF-8 or
// UTF-16; without one, NUL bytes in the first chunk tell UTF-16 and their
// places its byte order, as plain text never holds a NUL; else the device is
// read once ahead to tell UTF-8 from Windows-1251, the encoding of text files
// from Windows that are not valid UTF-8, and then again from the start, so it
// must be seekable. A byte order mark is never part of the text.
class DeviceInputText : public InputText {
  public:
    DeviceInputText(QIODevice& device, InputEncoding encoding);

    // Nothing at the end of the input and, once a line could not be decoded
    // or the input was found damaged, from that line on.
    std::optional<QString> readLine() override;
    int lineNumber() const override;
    // The line that ended the input early, if one did.
    const std::optional<DecodingFault>& fault() const { return fault_; }

  private:
    std::optional<QString> readDecodedLine(bool& valid);

    InputEncoding encoding_;  // as read: never Detect or Utf16
    DeviceLines bytes_;       // the lines of UTF-8 or Windows-1251
    Utf16Lines units_;        // the lines of UTF-16
    std::optional<DecodingFault> fault_;
};

}  // namespace banks
