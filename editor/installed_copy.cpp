#include "editor/installed_copy.h"

#include <QDir>
#include <QFileInfo>

namespace examforge {

bool IsInstalledCopyFolder(const QString& programFolder) {
    if (programFolder.isEmpty()) return false;
    // Relative to the bin folder, so that an installed copy is known wherever
    // its prefix lies: /usr for the package, /usr/local or ~/.local for
    // cmake --install, a staging root for DESTDIR.
    return QFileInfo(QDir(programFolder).filePath(QStringLiteral(EXAMFORGE_INSTALLED_ENTRY)))
        .isFile();
}

QString StagingProgramFolder(const QString& programFolder) {
    return IsInstalledCopyFolder(programFolder) ? QString() : programFolder;
}

}  // namespace examforge
