// The drop box made on the platform itself: on Linux its mode and owner, on
// Windows its DACL read back entry by entry; the refusals of a test that
// candidates could change and of a results folder that is a link.
#include "qtcommon/platform/drop_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qtcommon/platform/tests/file_test.h"
#include "qtcommon/platform/user_account.h"

#ifdef _WIN32
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <set>
#include <tuple>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace examforge {
namespace {

// Runs PrepareDropBox on a real temporary folder and checks both the verdict it returns and what
// is left on disk. The fixture writes a test file and only names the results folder beside it; the
// tests then change modes, owners or a DACL, or plant something under that name, before the call.
// The outcome is read back from the system itself, with lstat and stat or with GetSecurityInfo.
// The POSIX and the Windows tests are compiled one set at a time and share nothing but the
// fixture.
class DropBoxTest : public PlatformFileTest {
  protected:
    void SetUp() override {
        // Both are only paths so far. The test file is written below, while the box stays absent,
        // so that a test sees it made or first puts its own obstacle there.
        test_ = PathOf(QStringLiteral("Физика 9А.kvt"));
        box_ = PathOf(QStringLiteral("Физика 9А.results"));
        Write(test_, "+L%\\%]%^%_%-%\r\n");
#ifndef _WIN32
        // The test's folder as a teacher's usually is, whatever the umask.
        ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        // A umask of 0002 would leave the new file at 0664, which the table of refusals below
        // expects to be refused as TestWritable.
        ASSERT_EQ(chmod(QFile::encodeName(test_).constData(), 0644), 0);
#endif
    }

    QString test_;
    QString box_;
};

#ifndef _WIN32

// Uses lstat, so a link reports itself and not its target. A path that cannot be examined gives 0,
// which is neither a folder nor a link. The file type bits are included, so callers mask with
// 07777 to compare rights.
mode_t ModeOf(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

TEST_F(DropBoxTest, MakesTheTeachersStickyFolderThatOthersMayEnterAndAddToButNotList) {
    const DropBox box = PrepareDropBox(test_, box_);

    ASSERT_EQ(box.refusal, DropBoxRefusal::None) << box.systemReason.toStdString();
    EXPECT_EQ(box.step, DropBoxStep::Made);
    EXPECT_EQ(box.teacher, CurrentUserAccount().login);
    EXPECT_TRUE(box.candidates.isEmpty());
    const mode_t mode = ModeOf(box_);
    EXPECT_TRUE(S_ISDIR(mode));
    // 01733 is the sticky bit (01000), everything for the owner (7), and write and enter without
    // read (3) for group and others. Without read they cannot list the folder, and the sticky bit
    // keeps them from removing or renaming each other's files.
    EXPECT_EQ(mode & 07777, 01733);
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(box_).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, geteuid());
}

TEST_F(DropBoxTest, PutsTheRightsOfAnExistingFolderRightAndThenKeepsThem) {
    ASSERT_TRUE(QDir().mkdir(box_));
    // Even one that its owner cannot read.
    ASSERT_EQ(chmod(QFile::encodeName(box_).constData(), 0300), 0);

    const DropBox fixed = PrepareDropBox(test_, box_);
    ASSERT_EQ(fixed.refusal, DropBoxRefusal::None) << fixed.systemReason.toStdString();
    EXPECT_EQ(fixed.step, DropBoxStep::Fixed);
    EXPECT_EQ(ModeOf(box_) & 07777, 01733);

    // The second call meets the folder just as the first one left it, so Kept shows that rights
    // already at 01733 are recognised and not reported as a change.
    const DropBox kept = PrepareDropBox(test_, box_);
    ASSERT_EQ(kept.refusal, DropBoxRefusal::None);
    EXPECT_EQ(kept.step, DropBoxStep::Kept);
    EXPECT_EQ(ModeOf(box_) & 07777, 01733);
}

TEST_F(DropBoxTest, RefusesATestThatOthersCouldChangeAndTouchesNothing) {
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t testMode;
        DropBoxRefusal refusal;
    };
    // Write access for group or others is the 0022 part of a mode: 0775 & 0022 is 0020, so that
    // folder is refused. In the last row the sticky bit excuses the folder, but the file's own
    // 0666 still lets others rewrite it in place.
    const Case cases[] = {
        {"a folder others may write", 0777, 0644, DropBoxRefusal::TestFolderWritable},
        {"a folder the group may write", 0775, 0644, DropBoxRefusal::TestFolderWritable},
        {"a test others may write", 0755, 0646, DropBoxRefusal::TestWritable},
        {"a test the group may write", 0755, 0664, DropBoxRefusal::TestWritable},
        {"a test others may write in a sticky folder", 01777, 0666, DropBoxRefusal::TestWritable},
    };
    const QByteArray folder = QFile::encodeName(dir_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(folder.constData(), c.folderMode), 0);
        ASSERT_EQ(chmod(QFile::encodeName(test_).constData(), c.testMode), 0);
        EXPECT_EQ(PrepareDropBox(test_, box_).refusal, c.refusal);
        // Checked in each pass, since a refusal has to come before anything is made, and a box
        // left by one case would still be there for the next.
        EXPECT_FALSE(QFileInfo::exists(box_));
    }
    ASSERT_EQ(chmod(folder.constData(), 0755), 0);
}

TEST_F(DropBoxTest, TakesAStickyFolderOthersMayWriteWhenItAndTheTestAreTheTeachers) {
    // The mode /tmp usually has. Others may add files, but the sticky bit lets only a file's
    // owner, the folder's owner or root rename or delete it, so the teacher's 0644 test cannot be
    // swapped.
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 01777), 0);

    const DropBox box = PrepareDropBox(test_, box_);

    EXPECT_EQ(box.refusal, DropBoxRefusal::None) << box.systemReason.toStdString();
    EXPECT_EQ(ModeOf(box_) & 07777, 01733);
    ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
}

TEST_F(DropBoxTest, RefusesAResultsFolderThatIsALinkOrAFileAndLeavesItAlone) {
    // The link's target gets 0755, which differs from 01733, so a change of rights that went
    // through the link would show in the check of its mode below.
    const QString elsewhere = PathOf(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere, box_));

    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::BoxIsLink);
    EXPECT_EQ(ModeOf(elsewhere) & 07777, 0755);
    EXPECT_TRUE(S_ISLNK(ModeOf(box_)));

    // This removes the link and not its target, which frees the name for an empty regular file and
    // the second refusal.
    ASSERT_TRUE(QFile::remove(box_));
    Write(box_, "");
    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::BoxNotFolder);
}

TEST_F(DropBoxTest, RefusesWhatAnotherUserOwnsWhereTheOwnerMatters) {
    if (geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    // The process is root from here on, so any other uid would do; chown takes the number without
    // needing an account for it.
    constexpr uid_t kNobody = 65534;
    const QByteArray folder = QFile::encodeName(dir_.path());
    const QByteArray test = QFile::encodeName(test_);
    const QByteArray box = QFile::encodeName(box_);

    ASSERT_TRUE(QDir().mkdir(box_));
    ASSERT_EQ(chown(box.constData(), kNobody, kNobody), 0);
    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::BoxNotTeachers);
    // With the box gone, the refusals that follow can only come from the test file or its folder.
    ASSERT_TRUE(QDir().rmdir(box_));

    // In a sticky folder that others may write, another's test could be
    // replaced by him, and another's folder is his to change.
    ASSERT_EQ(chmod(folder.constData(), 01777), 0);
    ASSERT_EQ(chown(test.constData(), kNobody, kNobody), 0);
    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::TestNotTeachers);
    ASSERT_EQ(chown(test.constData(), 0, 0), 0);
    // The test is root's again and the folder is now another's. The sticky bit does not help here,
    // because a folder's owner may rename or delete any entry in it, so the refusal names the
    // folder.
    ASSERT_EQ(chown(folder.constData(), kNobody, kNobody), 0);
    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::TestFolderWritable);
    EXPECT_FALSE(QFileInfo::exists(box_));
    ASSERT_EQ(chown(folder.constData(), 0, 0), 0);
    ASSERT_EQ(chmod(folder.constData(), 0755), 0);
}

#else

// Wine's ntdll exports this function and that of Windows does not. The library is loaded in every
// process, so its handle is found without loading it and needs no release.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The system allocates the text, so it is copied before LocalFree. A SID that cannot be converted
// gives an empty string.
std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return {};
    std::wstring result(text);
    LocalFree(text);
    return result;
}

// The SID lies in the same buffer as the TOKEN_USER that points to it, so it is turned into text
// before the buffer goes out of scope.
std::wstring UserSidText() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    BYTE buffer[512];
    DWORD size = sizeof buffer;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer, size, &size));
    CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// An ACE as (SID, type, flags, rights).
using Ace = std::tuple<std::wstring, int, int, unsigned long>;

// Returns the folder's entries as a set, so their order does not count in a comparison. A null
// DACL gives an empty set; isProtected tells whether inheritance is off.
std::set<Ace> AcesOf(const QString& path, bool& isProtected) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. READ_CONTROL is all that
    // reading the DACL takes.
    const HANDLE folder =
        CreateFileW(name.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    EXPECT_NE(folder, INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The DACL returned points into the descriptor, so the descriptor is freed only after the
    // loop, though the folder's handle can be closed at once.
    EXPECT_EQ(GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    CloseHandle(folder);
    std::set<Ace> aces;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    isProtected = control & SE_DACL_PROTECTED;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) continue;
        // The SID is stored inside the entry, starting at SidStart, so the address of that field
        // serves as the SID pointer.
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        aces.insert(
            {SidText(&ace->SidStart), ace->Header.AceType, ace->Header.AceFlags, ace->Mask});
    }
    LocalFree(descriptor);
    return aces;
}

TEST_F(DropBoxTest, GivesTheFolderTheDropBoxsRightsWithInheritanceOff) {
    const DropBox box = PrepareDropBox(test_, box_);
    if (UnderWine() && box.refusal == DropBoxRefusal::Failed) {
        GTEST_SKIP() << "Wine keeps no rights of files here: " << box.systemReason.toStdString();
    }
    // A temporary folder may let Users in: then the refusal is right too.
    if (box.refusal == DropBoxRefusal::TestFolderWritable) {
        GTEST_SKIP() << "the temporary folder lets Users write in it";
    }
    ASSERT_EQ(box.refusal, DropBoxRefusal::None) << box.systemReason.toStdString();
    EXPECT_EQ(box.step, DropBoxStep::Made);
    EXPECT_FALSE(box.candidates.isEmpty());

    bool isProtected = false;
    const std::set<Ace> aces = AcesOf(box_, isProtected);
    // Wine keeps no descriptor it was given: SetSecurityInfo succeeds, and
    // the one read back is made up from the file's Unix mode, never protected.
    if (UnderWine() && !isProtected) {
        GTEST_SKIP() << "Wine keeps no security descriptor that it is given: the DACL read back "
                        "is made up from the folder's Unix mode, never protected";
    }
    EXPECT_TRUE(isProtected);
    // The mask for Users adds up as 0x100000 (Synchronize) + 0x80 (Read attributes) + 0x20
    // (Traverse) + 0x2 (Create files). The 0x1 that would let them list the folder is absent, as
    // read is in the POSIX mode.
    const std::set<Ace> expected{
        // The teacher: Full control, this folder, subfolders and files.
        {UserSidText(), ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
         0x1F01FF},
        // Users, this folder only: Traverse, Read attributes, Create files, Synchronize.
        {L"S-1-5-32-545", ACCESS_ALLOWED_ACE_TYPE, 0, 0x1000A2},
        // CREATOR OWNER, files only: Modify.
        {L"S-1-3-0", ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE, 0x1301BF},
    };
    EXPECT_EQ(aces, expected);

    EXPECT_EQ(PrepareDropBox(test_, box_).step, DropBoxStep::Kept);
}

TEST_F(DropBoxTest, RefusesATestFolderThatLetsEveryoneWrite) {
    // Everyone given Modify on the test's folder.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;OICI;FA;;;" /* the owner */ L"OW)(A;OICI;0x1301BF;;;WD)", SDDL_REVISION_1,
        &descriptor, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    // Not const, because SetNamedSecurityInfoW takes a pointer to writable text. The PROTECTED
    // flag below also drops what the folder inherits, leaving just the two entries written above.
    std::wstring folder = QDir::toNativeSeparators(dir_.path()).toStdWString();
    const DWORD set =
        SetNamedSecurityInfoW(folder.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, dacl, nullptr);
    // Freed only after the call, since the DACL lies inside it, and before the skip, which leaves
    // the function.
    LocalFree(descriptor);
    if (UnderWine() && set != ERROR_SUCCESS) {
        GTEST_SKIP() << "Wine keeps no rights of files here: error " << set;
    }
    ASSERT_EQ(set, DWORD(ERROR_SUCCESS));

    EXPECT_EQ(PrepareDropBox(test_, box_).refusal, DropBoxRefusal::TestFolderWritable);
    EXPECT_FALSE(QFileInfo::exists(box_));
}

#endif

}  // namespace
}  // namespace examforge
