#include "editor/atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include "qtcommon/platform/disk_sync.h"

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

}  // namespace examforge
