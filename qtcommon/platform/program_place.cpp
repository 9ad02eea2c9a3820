/*
 * Judges whether a folder lies under Program Files and builds the command that starts a sibling
 * program. Only Windows looks at folders; elsewhere no folder counts as installed and a program's
 * bare name is its command.
 */
#include "qtcommon/platform/program_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef _WIN32
#include <QStringList>
#include <QtGlobal>
#endif

namespace examforge {

#ifdef _WIN32

bool IsInstalledProgramFolder(const QString& folder) {
    const QString program = QFileInfo(folder).absoluteFilePath();
    // A 64-bit program sees both Program Files folders.
    for (const char* variable : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const QString root = qEnvironmentVariable(variable);
        // An empty root would leave the prefix "/", which also begins a network path such as
        // //server/share.
        if (root.isEmpty()) continue;
        // The closing slash keeps C:/Program Files from matching C:/Program Files Old.
        const QString prefix = QDir::fromNativeSeparators(QDir::cleanPath(root)) + u'/';
        if (program.startsWith(prefix, Qt::CaseInsensitive)) return true;
    }
    return false;
}

QString InstalledProgram(const QString& name) {
    return QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".exe")));
}

#else

bool IsInstalledProgramFolder(const QString&) { return false; }

QString InstalledProgram(const QString& name) { return name; }

#endif

}  // namespace examforge
