#include "qtcommon/platform/folder_handle.h"

#include <QDir>
#include <algorithm>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#endif

namespace examforge {

namespace {

// One entry of the folder itself, never a path through others.
bool IsEntryName(const QByteArray& name) {
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
        name.contains('\0')) {
        return false;
    }
#ifdef _WIN32
    // A ":" names a stream of a file, not a file.
    if (name.contains('\\') || name.contains(':')) return false;
#endif
    return true;
}

int CloseDescriptor(int fd) {
#ifdef _WIN32
    return _close(fd);
#else
    return close(fd);
#endif
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) CloseDescriptor(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) CloseDescriptor(fd_);
}

int FileDescriptor::release() { return std::exchange(fd_, -1); }

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    :
#ifdef _WIN32
      handle_(std::exchange(other.handle_, nullptr)),
#else
      fd_(std::exchange(other.fd_, -1)),
#endif
      path_(std::move(other.path_)) {
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        FolderHandle gone(std::move(*this));
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        path_ = std::move(other.path_);
    }
    return *this;
}

#ifdef _WIN32

namespace {

std::wstring NativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
    return information;
}

// A file opened without following a reparse point, handed to the C runtime
// if it is a regular file on a disk.
FileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& information) {
    const FILETIME& written = information.ftLastWriteTime;
    return {
        {information.dwVolumeSerialNumber,
         (quint64{information.nFileIndexHigh} << 32) | information.nFileIndexLow},
        static_cast<qint64>((quint64{information.nFileSizeHigh} << 32) | information.nFileSizeLow),
        static_cast<qint64>((quint64{written.dwHighDateTime} << 32) | written.dwLowDateTime)};
}

OpenedEntry OpenRegular(const QString& path, DWORD access, DWORD disposition, int flags) {
    OpenedEntry entry;
    const std::wstring native = NativePath(path);
    const HANDLE handle = CreateFileW(
        native.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder is not opened without backup semantics: tell it apart.
        const DWORD attributes = GetFileAttributesW(native.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                entry.refusal = EntryRefusal::Link;
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                entry.refusal = EntryRefusal::NotRegular;
            }
        }
        return entry;
    }
    const auto information = InformationOf(handle);
    if (!information) {
        entry.refusal = EntryRefusal::Unopenable;
    } else if (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        entry.refusal = EntryRefusal::Link;
    } else if ((information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
               GetFileType(handle) != FILE_TYPE_DISK) {
        entry.refusal = EntryRefusal::NotRegular;
    } else {
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
        if (fd >= 0) {
            entry.file = FileDescriptor(fd);
            entry.refusal = EntryRefusal::None;
            entry.stamp = StampFrom(*information);
            return entry;
        }
    }
    CloseHandle(handle);
    return entry;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto information = InformationOf(handle);
    if (!information) return std::nullopt;
    return FileIdentity{information->dwVolumeSerialNumber,
                        (quint64{information->nFileIndexHigh} << 32) | information->nFileIndexLow};
}

qint64 ReadDescriptor(int fd, char* data, qint64 size) {
    // _read counts in an unsigned int.
    const auto chunk = static_cast<unsigned int>(std::min<qint64>(size, qint64{1} << 30));
    return _read(fd, data, chunk);
}

// Windows makes and opens files by path only: the folder is checked when it
// is opened, and every file under it is opened without following a reparse
// point. The handle asks for its attributes alone, which a drop box grants
// to those who may not list it, and shares everything, so that the folder
// may still be removed or renamed as on Linux.
FolderHandle FolderHandle::Open(const QString& path) {
    FolderHandle folder;
    if (path.isEmpty()) return folder;
    const std::wstring native = NativePath(path);
    const HANDLE handle =
        CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return folder;
    const auto information = InformationOf(handle);
    if (!information || !(information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(handle);
        return folder;
    }
    folder.handle_ = handle;
    folder.path_ = path;
    return folder;
}

FolderHandle::~FolderHandle() {
    if (handle_) CloseHandle(handle_);
}

bool FolderHandle::isValid() const { return handle_ != nullptr; }

QString FolderHandle::EntryPath(const QByteArray& name) const {
    return path_ + u'/' + QString::fromUtf8(name);
}

FolderHandle FolderHandle::OpenFolder(const QByteArray& name) const {
    if (!isValid() || !IsEntryName(name)) return {};
    return Open(EntryPath(name));
}

bool FolderHandle::MakeFolder(const QByteArray& name, int /*mode*/) const {
    if (!isValid() || !IsEntryName(name)) return false;
    return CreateDirectoryW(NativePath(EntryPath(name)).c_str(), nullptr) ||
           GetLastError() == ERROR_ALREADY_EXISTS;
}

FileDescriptor FolderHandle::MakeFile(const QByteArray& name, int /*mode*/) const {
    if (!isValid() || !IsEntryName(name)) return {};
    // CREATE_NEW fails on any entry of that name, a reparse point included.
    return OpenRegular(EntryPath(name), GENERIC_WRITE, CREATE_NEW, _O_WRONLY).file;
}

FileDescriptor FolderHandle::OpenForAppending(const QByteArray& name) const {
    if (!isValid() || !IsEntryName(name)) return {};
    // GENERIC_WRITE, not append data alone: FlushFileBuffers needs it.
    return OpenRegular(EntryPath(name), GENERIC_WRITE, OPEN_EXISTING, _O_WRONLY | _O_APPEND).file;
}

OpenedEntry FolderHandle::OpenForReading(const QByteArray& name) const {
    if (!isValid() || !IsEntryName(name)) return {};
    return OpenRegular(EntryPath(name), GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
}

std::optional<std::vector<QByteArray>> FolderHandle::Entries() const {
    if (!isValid()) return std::nullopt;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = NativePath(path_ + QStringLiteral("/*"));
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    std::vector<QByteArray> names;
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
        return std::nullopt;
    }
    do {
        const QByteArray name = QString::fromWCharArray(found.cFileName).toUtf8();
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    if (!complete) return std::nullopt;
    return names;
}

// NTFS writes a folder's entries through its own journal, and Windows offers
// no flush of a folder to a program without backup rights: there is nothing
// to sync.
bool FolderHandle::Sync() const { return isValid(); }

#else

bool MakeBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

namespace {

bool IsRegular(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

FileStamp StampFrom(const struct stat& status) {
    return {{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)},
            static_cast<qint64>(status.st_size),
            static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)};
}

qint64 ReadDescriptor(int fd, char* data, qint64 size) {
    for (;;) {
        const ssize_t length = ::read(fd, data, static_cast<size_t>(size));
        if (length >= 0 || errno != EINTR) return length;
    }
}

namespace {

// A folder that may be entered but not read (a drop box) is opened as a
// place only, which the *at calls take as well.
int OpenFolderAt(int at, const char* name) {
    const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

FolderHandle FolderHandle::Open(const QString& path) {
    FolderHandle folder;
    if (path.isEmpty()) return folder;
    // A trailing "/" would make the last step followed even if a link.
    folder.fd_ = OpenFolderAt(AT_FDCWD, QFile::encodeName(QDir::cleanPath(path)).constData());
    if (folder.fd_ >= 0) folder.path_ = path;
    return folder;
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) close(fd_);
}

bool FolderHandle::isValid() const { return fd_ >= 0; }

FolderHandle FolderHandle::OpenFolder(const QByteArray& name) const {
    FolderHandle folder;
    if (!isValid() || !IsEntryName(name)) return folder;
    folder.fd_ = OpenFolderAt(fd_, name.constData());
    if (folder.fd_ >= 0) folder.path_ = path_ + u'/' + QFile::decodeName(name);
    return folder;
}

bool FolderHandle::MakeFolder(const QByteArray& name, int mode) const {
    if (!isValid() || !IsEntryName(name)) return false;
    return mkdirat(fd_, name.constData(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST;
}

FileDescriptor FolderHandle::MakeFile(const QByteArray& name, int mode) const {
    if (!isValid() || !IsEntryName(name)) return {};
    FileDescriptor file(openat(fd_, name.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               static_cast<mode_t>(mode)));
    if (!file.isValid() || fchmod(file.get(), static_cast<mode_t>(mode)) != 0) return {};
    return file;
}

FileDescriptor FolderHandle::OpenForAppending(const QByteArray& name) const {
    if (!isValid() || !IsEntryName(name)) return {};
    // Without O_NONBLOCK, opening a FIFO would wait for its reader.
    FileDescriptor file(
        openat(fd_, name.constData(),
               O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid() || !IsRegular(file.get()) || !MakeBlocking(file.get())) return {};
    return file;
}

OpenedEntry FolderHandle::OpenForReading(const QByteArray& name) const {
    OpenedEntry entry;
    if (!isValid() || !IsEntryName(name)) return entry;
    FileDescriptor file(
        openat(fd_, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid()) {
        // O_NOFOLLOW fails on a link with ELOOP; a socket cannot be opened.
        if (errno == ELOOP) entry.refusal = EntryRefusal::Link;
        if (errno == ENXIO) entry.refusal = EntryRefusal::NotRegular;
        return entry;
    }
    struct stat status;
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        entry.refusal = EntryRefusal::NotRegular;
        return entry;
    }
    if (!MakeBlocking(file.get())) return entry;
    entry.file = std::move(file);
    entry.refusal = EntryRefusal::None;
    entry.stamp = StampFrom(status);
    return entry;
}

std::optional<std::vector<QByteArray>> FolderHandle::Entries() const {
    if (!isValid()) return std::nullopt;
    // The listing closes its descriptor: it gets a copy of the folder's.
    const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return std::nullopt;
    DIR* const listing = fdopendir(copy);
    if (!listing) {
        close(copy);
        return std::nullopt;
    }
    // The copy shares the folder's reading place, which an earlier listing
    // left at the end.
    rewinddir(listing);
    std::vector<QByteArray> names;
    bool complete = true;
    for (;;) {
        errno = 0;
        const dirent* const entry = readdir(listing);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    if (!complete) return std::nullopt;
    return names;
}

bool FolderHandle::Sync() const { return isValid() && fsync(fd_) == 0; }

#endif

}  // namespace examforge
