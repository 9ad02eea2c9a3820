#include "qtcommon/platform/atomic_replace.h"

#include <QFileInfo>

#include "qtcommon/platform/disk_sync.h"

#ifdef _WIN32
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstddef>
#include <vector>
#else
#include <QSaveFile>
#endif

namespace examforge {

#ifdef _WIN32

namespace {

// FILE_RENAME_INFO as Windows 10 1607 reads it for FileRenameInfoEx: flags
// where older headers have ReplaceIfExists.
struct RenameInfoEx {
    DWORD flags;
    HANDLE rootDirectory;
    DWORD fileNameLength;
    WCHAR fileName[1];
};
constexpr DWORD ReplaceIfExists = 0x1;  // FILE_RENAME_FLAG_REPLACE_IF_EXISTS
constexpr DWORD PosixSemantics = 0x2;   // FILE_RENAME_FLAG_POSIX_SEMANTICS
// The class's number; MinGW declares it only for Windows 10 builds.
constexpr auto FileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// A plain MoveFileEx cannot replace a file that a reader holds open, even one
// that shares delete. With POSIX semantics (Windows 10 1607 on, NTFS) the
// reader keeps the old file as on Linux; where there is no such rename
// (older Windows, FAT, Wine) ReplaceFile moves the old file aside for its
// readers, and a target that does not exist yet is a plain move.
bool RenameReplacing(const QString& from, const QString& to) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    const HANDLE file = CreateFileW(source.c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::size_t nameBytes = target.size() * sizeof(WCHAR);
        std::vector<std::byte> buffer(sizeof(RenameInfoEx) + nameBytes);
        auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
        info->flags = ReplaceIfExists | PosixSemantics;
        info->rootDirectory = nullptr;
        info->fileNameLength = static_cast<DWORD>(nameBytes);
        target.copy(info->fileName, target.size());
        const bool renamed = SetFileInformationByHandle(file, FileRenameInfoEx, info,
                                                        static_cast<DWORD>(buffer.size()));
        CloseHandle(file);
        if (renamed) return true;
    }
    if (ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        return true;
    }
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace

bool WriteFileAtomically(const QString& path, std::string_view bytes) {
    if (path.isEmpty()) return false;
    const QFileInfo target(path);
    // As on Linux: a read-only test stays as it is.
    if (target.isDir() || (target.exists() && !target.isWritable())) return false;
    // A file of its own beside the target, so that the rename stays on one disk.
    const QString temporary =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() +
        QStringLiteral(".%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    const bool written =
        file.write(bytes.data(), size) == size && file.flush() && SyncFile(file.handle());
    file.close();
    if (!written || !RenameReplacing(temporary, target.absoluteFilePath())) {
        QFile::remove(temporary);
        return false;
    }
    return SyncFolder(target.absolutePath());
}

#else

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

#endif

}  // namespace examforge
