#include "qtcommon/platform/disk_sync.h"

#include <QFileInfo>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#endif

namespace examforge {

#ifdef _WIN32

// _commit is FlushFileBuffers on the file's handle.
bool SyncFile(int fd) { return fd >= 0 && _commit(fd) == 0; }

// Windows has no lighter flush than FlushFileBuffers.
bool SyncFileData(int fd) { return SyncFile(fd); }

// NTFS writes a folder's entries through its own journal, and Windows offers
// no flush of a folder to a program without backup rights: there is nothing
// to sync, only the folder to find.
bool SyncFolder(const QString& folder) { return QFileInfo(folder).isDir(); }

#else

bool SyncFile(int fd) { return fd >= 0 && fsync(fd) == 0; }

bool SyncFileData(int fd) { return fd >= 0 && fdatasync(fd) == 0; }

bool SyncFolder(const QString& folder) {
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

#endif

}  // namespace examforge
