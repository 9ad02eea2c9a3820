// Standard streams that behave alike on Linux and Windows.
#pragma once

#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>

namespace examforge {

// On Windows the console decodes output by its own code page (often 866),
// and the C runtime turns LF into CR LF and stops reading at Ctrl+Z: this
// sets the console to UTF-8 and the standard streams to bytes as they are,
// so that a test read from stdin or written to stdout is the same as on
// Linux. Nothing to do on Linux.
void SetUpStandardStreams();

// Whether the stream is a Windows console; never on Linux, where a terminal
// takes UTF-8 bytes as a file does.
bool IsConsole(FILE* stream);

// Standard output or standard error as a device that takes UTF-8. A pipe or
// a file gets the bytes as they are written. A Windows console gets whole
// texts (WriteConsoleW): fed bytes, it would show a box for each byte of a
// character that takes more than one.
class StandardStream : public QIODevice {
  public:
    explicit StandardStream(FILE* stream);

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    FILE* stream_;
    void* console_;  // the console's handle, when the stream is one
    // Keeps the first bytes of a character split between two writes.
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace examforge
