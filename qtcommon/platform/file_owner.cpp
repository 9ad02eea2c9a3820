#include "qtcommon/platform/file_owner.h"

#include <QFileInfo>

#ifdef _WIN32
// Qt asks NTFS for owners and rights only while this is raised, as the
// lookup is slow on a share; one file's owner is worth it.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace examforge {

#ifdef _WIN32

QString FileOwner(const QString& path) {
    ++qt_ntfs_permission_lookup;
    const QString owner = QFileInfo(path).owner();
    --qt_ntfs_permission_lookup;
    return owner;
}

#else

QString FileOwner(const QString& path) { return QFileInfo(path).owner(); }

#endif

}  // namespace examforge
