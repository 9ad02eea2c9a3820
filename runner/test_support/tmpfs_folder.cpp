/*
 * Mounts a 64 KB in-memory file system on a folder, or on Windows reports failure from each
 * operation. The constructor records in failure_ why a mount did not succeed, and the destructor
 * reads it to know whether there is anything to unmount.
 */
#include "runner/test_support/tmpfs_folder.h"

#ifndef _WIN32
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#endif

namespace examdesk::testing {

#ifdef _WIN32

// Windows mounts no file system for a user: the tests that need one skip.
TmpfsFolder::TmpfsFolder(const QString& folder)
    : folder_(folder), failure_(QStringLiteral("Windows mounts no tiny file system")) {}

TmpfsFolder::~TmpfsFolder() = default;

bool TmpfsFolder::Fill() { return false; }

bool TmpfsFolder::MakeReadOnly() { return false; }

#else

TmpfsFolder::TmpfsFolder(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) {
        failure_ = QStringLiteral(
                       "cannot mount a tiny tmpfs (%1): that needs root with the right "
                       "to mount")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

TmpfsFolder::~TmpfsFolder() {
    // MNT_DETACH takes the folder off even while a file in it is still open.
    if (failure_.isEmpty()) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool TmpfsFolder::Fill() {
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
    // Unbuffered, so a full file system shows in the result of the write itself.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(512, 'x');
    // Blocks take up the room quickly; the single bytes after them use what is left below 512.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    // Only a failed write ends the loops: the room is gone.
    return filler.error() != QFileDevice::NoError;
}

bool TmpfsFolder::MakeReadOnly() {
    // A remount changes the flags of the existing mount and keeps its files.
    return ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

#endif

}  // namespace examdesk::testing
