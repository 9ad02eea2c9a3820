#include "runner/test_support/tmpfs_folder.h"

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace examdesk::testing {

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
    if (failure_.isEmpty()) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool TmpfsFolder::Fill() {
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    // Only a failed write ends the loops: the room is gone.
    return filler.error() != QFileDevice::NoError;
}

bool TmpfsFolder::MakeReadOnly() {
    return ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}

}  // namespace examdesk::testing
