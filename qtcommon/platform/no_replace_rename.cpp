/*
 * Renames a file in one atomic step that fails when the target name is taken, with one
 * implementation for each platform. Each asks the system to refuse a taken name instead of looking
 * first, so no other process can slip a file in between a check and the rename. The system's error
 * code then tells a taken name from other failures.
 */
#include "qtcommon/platform/no_replace_rename.h"

#include <QDir>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#endif

namespace examforge {

#ifdef _WIN32

// Without MOVEFILE_REPLACE_EXISTING the move refuses a taken name.
RenameOutcome RenameNoReplace(const QString& from, const QString& to) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return RenameOutcome::Renamed;
    }
    // Without MOVEFILE_COPY_ALLOWED a move to another volume is not turned into a copy; it ends as
    // Failed.
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameOutcome::NameTaken
                                                                       : RenameOutcome::Failed;
}

#else

RenameOutcome RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0) {
        return RenameOutcome::Renamed;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without that rename: a link is as atomic and never replaces.
        if (link(source.constData(), target.constData()) == 0) {
            unlink(source.constData());
            return RenameOutcome::Renamed;
        }
    }
    // errno comes from the last call that failed: renameat2, or link when the fallback was tried.
    return errno == EEXIST ? RenameOutcome::NameTaken : RenameOutcome::Failed;
}

#endif

}  // namespace examforge
