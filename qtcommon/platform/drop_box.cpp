#include "qtcommon/platform/drop_box.h"

#include <QDir>
#include <QFileInfo>

#include "qtcommon/platform/system_reason.h"
#include "qtcommon/platform/user_account.h"

#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>

#include <array>
#include <vector>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#endif

namespace examforge {

namespace {

DropBox Refused(DropBoxRefusal refusal, const QString& systemReason = {}) {
    DropBox box;
    box.refusal = refusal;
    box.systemReason = systemReason;
    return box;
}

}  // namespace

#ifdef _WIN32

namespace {

// A SID in a buffer of its own.
struct Sid {
    std::array<BYTE, SECURITY_MAX_SID_SIZE> bytes{};
    PSID get() { return bytes.data(); }
};

Sid WellKnown(WELL_KNOWN_SID_TYPE type) {
    Sid sid;
    DWORD size = DWORD(sid.bytes.size());
    CreateWellKnownSid(type, nullptr, sid.get(), &size);
    return sid;
}

// The SID that TokenUser or TokenOwner of this process names.
Sid TokenSid(TOKEN_INFORMATION_CLASS which) {
    Sid sid;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return sid;
    DWORD size = 0;
    GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size && GetTokenInformation(token, which, buffer.data(), size, &size)) {
        // TOKEN_USER and TOKEN_OWNER both begin with the SID's pointer.
        const PSID found = which == TokenUser
                               ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                               : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
        CopySid(DWORD(sid.bytes.size()), sid.get(), found);
    }
    CloseHandle(token);
    return sid;
}

QString AccountName(PSID sid) {
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use)) return {};
    return QString::fromWCharArray(name, int(nameLength));
}

// One ACE of the drop box: whose, which rights, how inherited.
struct Grant {
    Sid sid;
    ACCESS_MASK rights;
    BYTE inheritance;
};

constexpr ACCESS_MASK kModify =
    FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

std::array<Grant, 3> DropBoxGrants() {
    return {{
        // The teacher: Full control, on the folder, its subfolders and files.
        {TokenSid(TokenUser), FILE_ALL_ACCESS, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
        // The candidates, this folder only: enter it, see its attributes and
        // add files, not list nor delete.
        {WellKnown(WinBuiltinUsersSid),
         FILE_TRAVERSE | FILE_READ_ATTRIBUTES | FILE_ADD_FILE | SYNCHRONIZE, 0},
        // Whoever adds a file: Modify on that file, and on no other.
        {WellKnown(WinCreatorOwnerSid), kModify, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE},
    }};
}

// The drop box's DACL, built ACE by ACE so that it holds exactly the grants.
std::vector<BYTE> DropBoxAcl(std::array<Grant, 3>& grants) {
    DWORD size = sizeof(ACL);
    for (Grant& grant : grants) {
        size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(grant.sid.get());
    }
    std::vector<BYTE> acl(size);
    auto* list = reinterpret_cast<PACL>(acl.data());
    if (!InitializeAcl(list, size, ACL_REVISION)) return {};
    for (Grant& grant : grants) {
        if (!AddAccessAllowedAceEx(list, ACL_REVISION, grant.inheritance, grant.rights,
                                   grant.sid.get())) {
            return {};
        }
    }
    return acl;
}

// Whether a protected DACL holds exactly the grants, in any order.
bool HoldsGrants(SECURITY_DESCRIPTOR_CONTROL control, PACL dacl, std::array<Grant, 3>& grants) {
    if (!(control & SE_DACL_PROTECTED) || dacl == nullptr || dacl->AceCount != grants.size()) {
        return false;
    }
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) return false;
        const auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        bool found = false;
        for (Grant& grant : grants) {
            found =
                found || (EqualSid(const_cast<DWORD*>(&ace->SidStart), grant.sid.get()) &&
                          ace->Mask == grant.rights && ace->Header.AceFlags == grant.inheritance);
        }
        if (!found) return false;
    }
    return true;
}

// Whether the DACL at path lets Users, Everyone or Authenticated Users have
// any of the rights on the object itself (inherit-only entries apply to
// others). A missing DACL grants everyone everything.
bool GrantsCandidates(const QString& path, ACCESS_MASK rights, DWORD& error) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    error = GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &dacl, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) return true;
    std::array<Sid, 3> candidates{WellKnown(WinBuiltinUsersSid), WellKnown(WinWorldSid),
                                  WellKnown(WinAuthenticatedUserSid)};
    bool grants = dacl == nullptr;
    for (DWORD i = 0; !grants && i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) continue;
        const auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            (ace->Header.AceFlags & INHERIT_ONLY_ACE) || !(ace->Mask & rights)) {
            continue;
        }
        for (Sid& sid : candidates) {
            grants = grants || EqualSid(const_cast<DWORD*>(&ace->SidStart), sid.get());
        }
    }
    LocalFree(descriptor);
    return grants;
}

constexpr ACCESS_MASK kAnyChange = DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

DropBoxRefusal JudgeTest(const QString& testPath, DWORD& error) {
    const ACCESS_MASK addOrDelete = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;
    if (GrantsCandidates(QFileInfo(testPath).absolutePath(), kAnyChange | addOrDelete, error)) {
        return error ? DropBoxRefusal::Failed : DropBoxRefusal::TestFolderWritable;
    }
    const ACCESS_MASK write = FILE_WRITE_DATA | FILE_APPEND_DATA;
    if (GrantsCandidates(testPath, kAnyChange | write, error)) {
        return error ? DropBoxRefusal::Failed : DropBoxRefusal::TestWritable;
    }
    return DropBoxRefusal::None;
}

// Judges the folder open as handle and gives it the drop box's rights.
DropBox Prepare(HANDLE folder, bool made) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(folder, &information)) {
        return Refused(DropBoxRefusal::Failed, SystemReason(GetLastError()));
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return Refused(DropBoxRefusal::BoxIsLink);
    }
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Refused(DropBoxRefusal::BoxNotFolder);
    }
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read = GetSecurityInfo(folder, SE_FILE_OBJECT,
                                       OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                       &owner, nullptr, &dacl, nullptr, &descriptor);
    if (read != ERROR_SUCCESS) return Refused(DropBoxRefusal::Failed, SystemReason(read));
    // An administrator's files may be owned by the Administrators group,
    // the token's default owner.
    Sid user = TokenSid(TokenUser);
    Sid defaultOwner = TokenSid(TokenOwner);
    const bool teachers = EqualSid(owner, user.get()) || EqualSid(owner, defaultOwner.get());
    std::array<Grant, 3> grants = DropBoxGrants();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const bool holds = HoldsGrants(control, dacl, grants);
    LocalFree(descriptor);
    if (!teachers) return Refused(DropBoxRefusal::BoxNotTeachers);

    DropBox box;
    box.refusal = DropBoxRefusal::None;
    box.step = made ? DropBoxStep::Made : holds ? DropBoxStep::Kept : DropBoxStep::Fixed;
    box.teacher = CurrentUserAccount().login;
    box.candidates = AccountName(grants[1].sid.get());
    if (holds) return box;
    std::vector<BYTE> acl = DropBoxAcl(grants);
    if (acl.empty()) return Refused(DropBoxRefusal::Failed, SystemReason(GetLastError()));
    const DWORD set = SetSecurityInfo(
        folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
        nullptr, nullptr, reinterpret_cast<PACL>(acl.data()), nullptr);
    if (set != ERROR_SUCCESS) return Refused(DropBoxRefusal::Failed, SystemReason(set));
    return box;
}

}  // namespace

DropBox PrepareDropBox(const QString& testPath, const QString& boxPath) {
    DWORD error = 0;
    if (const DropBoxRefusal refusal = JudgeTest(testPath, error);
        refusal != DropBoxRefusal::None) {
        return Refused(refusal, error ? SystemReason(error) : QString());
    }
    const std::wstring name = QDir::toNativeSeparators(boxPath).toStdWString();
    const bool made = CreateDirectoryW(name.c_str(), nullptr);
    if (!made && GetLastError() != ERROR_ALREADY_EXISTS) {
        return Refused(DropBoxRefusal::Failed, SystemReason(GetLastError()));
    }
    // The entry itself, a link not followed, held while it is judged and set.
    const HANDLE folder =
        CreateFileW(name.c_str(), READ_CONTROL | WRITE_DAC | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return Refused(DropBoxRefusal::Failed, SystemReason(GetLastError()));
    }
    DropBox box = Prepare(folder, made);
    CloseHandle(folder);
    return box;
}

#else

namespace {

constexpr mode_t kDropBoxMode = 01733;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

bool Trusted(uid_t owner) { return owner == geteuid() || owner == 0; }

DropBoxRefusal JudgeTest(const QString& testPath, int& error) {
    struct stat test {};
    struct stat folder {};
    if (stat(QFile::encodeName(testPath).constData(), &test) != 0 ||
        stat(QFile::encodeName(QFileInfo(testPath).absolutePath()).constData(), &folder) != 0) {
        error = errno;
        return DropBoxRefusal::Failed;
    }
    if (test.st_mode & kOthersWrite) return DropBoxRefusal::TestWritable;
    if (!(folder.st_mode & kOthersWrite)) return DropBoxRefusal::None;
    // Where others may add files, the sticky bit keeps them from renaming or
    // deleting what is not theirs, unless the folder is theirs: the test
    // is safe there only if neither it nor the folder is a candidate's.
    if (!(folder.st_mode & S_ISVTX) || !Trusted(folder.st_uid)) {
        return DropBoxRefusal::TestFolderWritable;
    }
    return Trusted(test.st_uid) ? DropBoxRefusal::None : DropBoxRefusal::TestNotTeachers;
}

}  // namespace

DropBox PrepareDropBox(const QString& testPath, const QString& boxPath) {
    int error = 0;
    if (const DropBoxRefusal refusal = JudgeTest(testPath, error);
        refusal != DropBoxRefusal::None) {
        return Refused(refusal, error ? SystemReason(error) : QString());
    }
    const QByteArray name = QFile::encodeName(boxPath);
    // Made closed to all but the teacher, opened later than made.
    const bool made = mkdir(name.constData(), 0700) == 0;
    if (!made && errno != EEXIST) return Refused(DropBoxRefusal::Failed, SystemReason(errno));
    // The entry itself, a link not followed, held while it is judged and set;
    // O_PATH, as the folder may be one that the teacher cannot read.
    const int folder = open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return Refused(DropBoxRefusal::Failed, SystemReason(errno));
    struct stat status {};
    const bool known = fstat(folder, &status) == 0;
    error = errno;
    DropBox box;
    if (!known) {
        box = Refused(DropBoxRefusal::Failed, SystemReason(error));
    } else if (S_ISLNK(status.st_mode)) {
        box = Refused(DropBoxRefusal::BoxIsLink);
    } else if (!S_ISDIR(status.st_mode)) {
        box = Refused(DropBoxRefusal::BoxNotFolder);
    } else if (status.st_uid != geteuid()) {
        box = Refused(DropBoxRefusal::BoxNotTeachers);
    } else {
        box.refusal = DropBoxRefusal::None;
        box.teacher = CurrentUserAccount().login;
        const bool holds = (status.st_mode & 07777) == kDropBoxMode;
        box.step = made ? DropBoxStep::Made : holds ? DropBoxStep::Kept : DropBoxStep::Fixed;
        // fchmod takes no O_PATH descriptor; its name in /proc is the folder
        // held, whatever its path names meanwhile.
        const QByteArray held = "/proc/self/fd/" + QByteArray::number(folder);
        if (!holds && chmod(held.constData(), kDropBoxMode) != 0) {
            box = Refused(DropBoxRefusal::Failed, SystemReason(errno));
        }
    }
    close(folder);
    return box;
}

#endif

}  // namespace examforge
