#include "journal/attempt_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qtcommon/platform/disk_sync.h"

namespace journal {

namespace {

inline constexpr int SharedFolderMode = 0777;  // less the umask, as any folder made
inline constexpr int PersonalFolderMode = 0700;
inline constexpr int SharedFileMode = 0644;
inline constexpr int PersonalFileMode = 0600;

}  // namespace

examforge::FolderHandle OpenResultFolder(const QString& path, bool personal) {
    // The folders above it are the teacher's, or the candidate's own, and
    // may be reached through links; the results folder is where others may
    // plant one.
    const QFileInfo folder(path);
    if (!QDir().mkpath(folder.path())) return {};
    const examforge::FolderHandle above =
        examforge::FolderHandle::Open(QFileInfo(folder.path()).canonicalFilePath());
    const QByteArray name = folder.fileName().toUtf8();
    if (!above.MakeFolder(name, personal ? PersonalFolderMode : SharedFolderMode)) return {};
    return above.OpenFolder(name);
}

bool CreateAttemptFile(const examforge::FolderHandle& folder, const QByteArray& name,
                       bool personal) {
    const examforge::FileDescriptor file =
        folder.MakeFile(name, personal ? PersonalFileMode : SharedFileMode);
    if (!file.isValid()) return false;
    // A drop box cannot be read by those who add to it, and a folder is
    // synced through a descriptor that may read it; there the new file's own
    // full sync puts its entry on the disk too (as ext4, XFS and Btrfs do).
    return folder.Sync() || examforge::SyncFile(file.get());
}

bool AppendAttemptLine(const examforge::FolderHandle& folder, const QByteArray& name,
                       const QByteArray& line) {
    const examforge::FileDescriptor opened = folder.OpenForAppending(name);
    QFile file;  // closed before the descriptor
    if (!opened.isValid() ||
        !file.open(opened.get(), QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle)) {
        return false;
    }
    // The data and the size the file needs to read them back; the times can
    // wait.
    return file.write(line) == line.size() && file.flush() &&
           examforge::SyncFileData(file.handle());
}

}  // namespace journal
