/*
 * Turns a file's owner into a login, from a path through Qt or from an open descriptor through the
 * system. The descriptor's way asks the open file for its owner's id, then looks up the name; a
 * failure at either step gives an empty string. On Linux FileOwners keeps the names by user id,
 * while on Windows it passes each call on.
 */
#include "qtcommon/platform/file_owner.h"

#include <QFileInfo>

#ifdef _WIN32
#include <aclapi.h>
#include <io.h>
#include <windows.h>
// Qt asks NTFS for owners and rights only while this is raised, as the
// lookup is slow on a share; one file's owner is worth it.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace examforge {

#ifdef _WIN32

QString FileOwner(const QString& path) {
    ++qt_ntfs_permission_lookup;
    const QString owner = QFileInfo(path).owner();
    --qt_ntfs_permission_lookup;
    return owner;
}

QString FileOwnerOf(int fd) {
    // The handle still belongs to fd, so it is not closed here.
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) return {};
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use;
    QString login;
    if (LookupAccountSidW(nullptr, owner, name, &nameLength, domain, &domainLength, &use)) {
        login = QString::fromWCharArray(name, int(nameLength));
    }
    // owner points into descriptor, so this may be freed only after the lookup.
    LocalFree(descriptor);
    return login;
}

// An owner is a SID, looked up by the system's own cache.
QString FileOwners::Of(int fd) { return FileOwnerOf(fd); }

#else

QString FileOwner(const QString& path) { return QFileInfo(path).owner(); }

namespace {

QString LoginOf(uid_t user) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to suggest.
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An id without an account returns 0 too, but leaves found null.
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return {};
    }
    return QString::fromLocal8Bit(found->pw_name);
}

}  // namespace

QString FileOwnerOf(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return {};
    return LoginOf(status.st_uid);
}

QString FileOwners::Of(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return {};
    // Of 3000 files of two owners, only two reach LoginOf; an empty answer is kept as well.
    auto [place, added] = logins_.try_emplace(status.st_uid);
    if (added) place->second = LoginOf(status.st_uid);
    return place->second;
}

#endif

}  // namespace examforge
