// The shortcut that starts a program: the desktop entry's text with its
// values escaped and its Exec line quoted, checked by desktop-file-validate
// where it is installed; the file written whole, executable, or not at all.
#include "qtcommon/platform/program_shortcut.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "qtcommon/platform/tests/file_test.h"
#include "qtcommon/test_support/desktop_file_validate.h"

namespace examforge {
namespace {

const ProgramShortcut Runner{QStringLiteral("Тест по физике"), QStringLiteral("examdesk"),
                             QStringLiteral("http://192.168.1.5:8080/"),
                             QStringLiteral("org.examforge.Runner")};

TEST(DesktopEntryTest, NamesTheTitleAndRunsTheProgramWithItsArgument) {
    EXPECT_EQ(DesktopEntry(Runner), QStringLiteral("[Desktop Entry]\n"
                                                   "Type=Application\n"
                                                   "Name=Тест по физике\n"
                                                   "Exec=examdesk http://192.168.1.5:8080/\n"
                                                   "Icon=org.examforge.Runner\n"
                                                   "Terminal=false\n")
                                        .toUtf8());
}

// The Exec line's two steps: an argument with a reserved character quoted,
// `"` `` ` `` `$` `\` escaped inside the quotes, `%` doubled; then the
// value's own escapes, which double every backslash.
TEST(DesktopEntryTest, QuotesTheExecLineAsDesktopsSplitItAndEscapesTheValues) {
    const struct {
        ProgramShortcut shortcut;
        const char* name;
        const char* exec;
    } cases[] = {
        {{QStringLiteral(" Тест\\9А\n"), QStringLiteral("/opt/exam desk/examdesk"),
          QStringLiteral("http://host:8080/?a=1&b=2"), QStringLiteral("x")},
         R"(\sТест\\9А\n)",
         R"("/opt/exam desk/examdesk" "http://host:8080/?a=1&b=2")"},
        {{QStringLiteral("Тест"), QStringLiteral("examdesk"), QStringLiteral(R"(a"b`c$d\e 50%)"),
          QStringLiteral("x")},
         "Тест",
         R"(examdesk "a\\"b\\`c\\$d\\\\e 50%%")"},
        {{QStringLiteral("Тест"), QStringLiteral("examdesk"), QStringLiteral("100%"),
          QStringLiteral("x")},
         "Тест",
         "examdesk 100%%"},
    };
    for (const auto& one : cases) {
        const QStringList lines = QString::fromUtf8(DesktopEntry(one.shortcut)).split(u'\n');
        EXPECT_TRUE(lines.contains(QStringLiteral("Name=") + QString::fromUtf8(one.name)))
            << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + QString::fromUtf8(one.exec)))
            << lines.join(u'|').toStdString();
    }
}

#ifndef _WIN32

TEST_F(PlatformFileTest, TheDesktopEntryWrittenIsExecutableAndValid) {
    const QString path = PathOf(QStringLiteral("Тест по физике.desktop"));
    Write(path, "old");
    ASSERT_EQ(WriteProgramShortcut(Runner, path), QString());
    EXPECT_EQ(Read(path), DesktopEntry(Runner));
    EXPECT_EQ(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                 QFileDevice::WriteUser | QFileDevice::ExeUser |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Qt takes a link whose program is not there for a broken link: System lists it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(path).fileName()});

    // The hardest quoting of the table above, as the validator reads it.
    const QString quoted = PathOf(QStringLiteral("quoted.desktop"));
    ASSERT_EQ(
        WriteProgramShortcut({QStringLiteral(" Тест\\9А"), QStringLiteral("/opt/a b/examdesk"),
                              QStringLiteral(R"(a"b`c$d\e 50%)"), QStringLiteral("x")},
                             quoted),
        QString());
    for (const QString& written : {path, quoted}) {
        const std::optional<QString> complaints = qtcommon::testing::DesktopFileComplaints(written);
        if (!complaints)
            GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
        EXPECT_EQ(*complaints, QString()) << written.toStdString();
    }
}

#endif

TEST_F(PlatformFileTest, AShortcutInAFolderThatIsNotThereIsRefusedAndLeavesNothing) {
    const QString path = PathOf(QStringLiteral("нет/Тест") + ShortcutSuffix());
    EXPECT_NE(WriteProgramShortcut(Runner, path), QString());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

#ifdef _WIN32

// A Shell link begins with its header's size and the link's class id.
TEST_F(PlatformFileTest, TheShellLinkWrittenIsOneAndAloneInItsFolder) {
    const QString path = PathOf(QStringLiteral("Тест по физике.lnk"));
    ASSERT_EQ(
        WriteProgramShortcut(
            {Runner.title, QStringLiteral("C:\\examforge\\examdesk.exe"), Runner.argument, {}},
            path),
        QString());
    EXPECT_TRUE(Read(path).startsWith(QByteArray("\x4c\x00\x00\x00\x01\x14\x02\x00", 8)));
    // Qt takes a link whose program is not there for a broken link: System lists it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(path).fileName()});
}

#endif

}  // namespace
}  // namespace examforge
