// A folder held open, so that what is made, opened and listed in it stays in
// that folder even when a path to it is replaced meanwhile, and so that no
// link in it is ever followed: for folders where others may add entries.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace examforge {

// A C runtime file descriptor that closes itself; QFile::open(int, ...) and
// SyncFileData take it.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool isValid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Gives the descriptor up: the caller closes it.
    int release();

  private:
    int fd_ = -1;
};

// Where a file lies on its volume: two descriptors with equal identities are
// of the same file.
struct FileIdentity {
    quint64 volume = 0;
    quint64 file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file; nothing when it cannot be told.
std::optional<FileIdentity> IdentityOf(int fd);

// What tells an open file from what it was when last read: which file it is,
// its size, and when its data last changed (in the file system's own units).
struct FileStamp {
    FileIdentity identity;
    qint64 size = 0;
    qint64 modified = 0;
    bool operator==(const FileStamp&) const = default;
};

// Reads up to size bytes of the descriptor into data: the count read, 0 at
// its end, -1 on a failure.
qint64 ReadDescriptor(int fd, char* data, qint64 size);

#ifndef _WIN32
// Drops the O_NONBLOCK that an opening needed (so that a FIFO could not hold
// it), so that reads and writes wait as usual; false when that failed.
bool MakeBlocking(int fd);
#endif

// Why an entry was not opened for reading.
enum class EntryRefusal {
    None,        // opened: a regular file
    Unopenable,  // missing, no rights, or another failure
    Link,        // a symbolic link (a reparse point on Windows)
    NotRegular,  // a folder, a FIFO, a socket or a device
};

struct OpenedEntry {
    FileDescriptor file;
    EntryRefusal refusal = EntryRefusal::Unopenable;
    FileStamp stamp;  // of the file opened, as the opening found it
};

// Entry names are bytes as the file system keeps them (UTF-8 on Linux as a
// rule, but any bytes but "/" and NUL may occur); on Windows, the UTF-8 of
// the UTF-16 name. A name is one entry of the folder, never a path.
class FolderHandle {
  public:
    // The folder at path, the last step of the path not followed if it is a
    // link: a link, or anything but a folder, gives a handle that is not
    // valid. A folder that may be entered but not read (a drop box) is held
    // all the same: files are made and opened in it, but it can be neither
    // listed nor synced.
    static FolderHandle Open(const QString& path);

    FolderHandle() = default;
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    bool isValid() const;
    // The path it was opened by, for messages.
    const QString& path() const { return path_; }

    // A subfolder of it opened, on the terms of Open.
    FolderHandle OpenFolder(const QByteArray& name) const;

    // Makes the subfolder with the POSIX mode (less the umask; ignored on
    // Windows, where the folder inherits its rights); true also when
    // something of that name is there already, which OpenFolder then judges.
    bool MakeFolder(const QByteArray& name, int mode) const;

    // Makes a new file, never over an entry already there (a link
    // included), open for writing, with exactly the POSIX mode whatever the
    // umask (ignored on Windows, where the file inherits its rights).
    FileDescriptor MakeFile(const QByteArray& name, int mode) const;

    // Opens an existing regular file for appending; a link, or anything but
    // a regular file, is refused.
    FileDescriptor OpenForAppending(const QByteArray& name) const;

    // Opens an entry for reading if it is a regular file, and never waits
    // on the way (a FIFO opens at once and is refused).
    OpenedEntry OpenForReading(const QByteArray& name) const;

    // The names of its entries, "." and ".." left out, in no given order;
    // nothing when it cannot be listed.
    std::optional<std::vector<QByteArray>> Entries() const;

    // Puts its entries on the disk, so that a file made in it stays.
    bool Sync() const;

  private:
#ifdef _WIN32
    QString EntryPath(const QByteArray& name) const;
    void* handle_ = nullptr;  // HANDLE of the open folder, or null
#else
    int fd_ = -1;
#endif
    QString path_;
};

}  // namespace examforge
