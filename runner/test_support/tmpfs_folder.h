// A tiny tmpfs mounted on a folder while it lives, to make that folder full
// or read-only for real. Mounting needs root with the right to mount.
#pragma once

#include <QString>

namespace examdesk::testing {

class TmpfsFolder {
  public:
    explicit TmpfsFolder(const QString& folder);
    ~TmpfsFolder();
    TmpfsFolder(const TmpfsFolder&) = delete;
    TmpfsFolder& operator=(const TmpfsFolder&) = delete;

    // Empty when the folder is mounted; else why not.
    const QString& failure() const { return failure_; }

    // Fills the file system with a file of its own to its last byte; false
    // when it cannot.
    bool Fill();
    // Makes the file system read-only; false when it cannot.
    bool MakeReadOnly();

  private:
    QString folder_;
    QString failure_;
};

}  // namespace examdesk::testing
