// A device that writes to an open descriptor, a large chunk at a time, and
// keeps the cause of a write that failed, also one that ended short, as a
// disk that fills part-way through does. QFile forgets the cause then.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace kvt {

// The cause of a failed write in kvt's messages, from its error number.
QString WriteFailureText(int error);

class DescriptorOutput : public QIODevice {
  public:
    // Writes to `fd`, which stays the caller's to close.
    bool openOn(int fd);
    // Writes out what is held; false, with the cause kept, when that failed.
    bool flushHeld();
    // The error number of the write that failed, kept after closing; 0
    // while none has.
    int writeError() const { return writeError_; }

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    int fd_ = -1;
    QByteArray held_;
    int writeError_ = 0;
};

}  // namespace kvt
