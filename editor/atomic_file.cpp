#include "editor/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace examforge {

bool WriteFileAtomically(const QString& path, std::string_view bytes) {
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // The new content is on the disk before it replaces the old, and the
    // rename is on the disk before the write counts as done.
    if (file.write(bytes.data(), size) != size || !file.flush() || !SyncFile(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && SyncFolder(QFileInfo(path).absolutePath());
}

bool SyncFile(int fd) { return fd >= 0 && fsync(fd) == 0; }

bool SyncFolder(const QString& folder) {
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace examforge
