/*
 * Finds who the process runs as through the system's account calls, with one implementation for
 * Windows and one for the other platforms. A login that cannot be found leaves both strings empty;
 * a full name that cannot be found leaves only that one empty.
 */
#include "qtcommon/platform/user_account.h"

#ifdef _WIN32
#define SECURITY_WIN32
#include <windows.h>
// clang-format off
#include <lm.h>
#include <secext.h>
// clang-format on

#include <vector>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace examforge {

#ifdef _WIN32

namespace {

QString DisplayName() {
    ULONG size = 0;
    // With no buffer this call fails but sets the size needed, terminator included.
    GetUserNameExW(NameDisplay, nullptr, &size);
    if (size == 0) return {};
    std::vector<wchar_t> name(size);
    if (!GetUserNameExW(NameDisplay, name.data(), &size)) return {};
    // After success the size counts the characters without the terminator, so the string takes no
    // trailing null.
    return QString::fromWCharArray(name.data(), static_cast<qsizetype>(size));
}

// Level 10 is open to every user, also for their own account.
QString LocalFullName(const std::wstring& login) {
    LPBYTE buffer = nullptr;
    if (NetUserGetInfo(nullptr, login.c_str(), 10, &buffer) != NERR_Success) return {};
    const QString fullName =
        QString::fromWCharArray(reinterpret_cast<const USER_INFO_10*>(buffer)->usri10_full_name);
    // The system allocated the buffer; it is freed only after the name has been copied out.
    NetApiBufferFree(buffer);
    return fullName;
}

}  // namespace

UserAccount CurrentUserAccount() {
    UserAccount account;
    wchar_t login[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!GetUserNameW(login, &size)) return account;
    account.login = QString::fromWCharArray(login);
    account.fullName = DisplayName();
    if (account.fullName.isEmpty()) account.fullName = LocalFullName(login);
    return account;
}

#else

UserAccount CurrentUserAccount() {
    UserAccount account;
    if (const passwd* user = ::getpwuid(::geteuid())) {
        account.login = QString::fromLocal8Bit(user->pw_name);
        // The comment field holds the full name, then office and phones,
        // separated by commas.
        if (user->pw_gecos != nullptr) {
            // From "Full Name,12,555" this keeps "Full Name"; without a comma, the whole field.
            account.fullName = QString::fromLocal8Bit(user->pw_gecos).section(u',', 0, 0);
        }
    }
    return account;
}

#endif

}  // namespace examforge
