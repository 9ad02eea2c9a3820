// "Открыть" of a file that no test is, chosen in the real dialog while a test
// is being taken: a FIFO that no one writes to and a link to /dev/zero. The
// opening returns at once and the window shows what a damaged file leaves
// it showing: the question being answered, with its mark, as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QRadioButton>

#include "qtcommon/test_support/hostile_files.h"
#include "runner/test_support/test_files.h"
#include "runner/test_support/window_fixture.h"

namespace examdesk {
namespace {

using testing::FindShown;
using testing::StoredQuestion;
using testing::WriteRawFile;

struct HostileFile {
    const char* name;
    bool (*make)(const QString& path);
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class HostileOpenTest : public testing::RunnerWindowFixture,
                        public ::testing::WithParamInterface<HostileFile> {
  protected:
    QString PathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // The first question of a test of two on screen, its second answer marked.
    void TakeTest() {
        OpenThroughMenu(WriteTest({
            StoredQuestion(false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"},
                           U"2"),
            StoredQuestion(true, U"Чётные числа?", {U"1", U"2", U"3", U"4"}, U"24"),
        }));
        control<QRadioButton>(QStringLiteral("Option1(1)"))->click();
    }
};

TEST_P(HostileOpenTest, ReturnsAtOnceAndShowsWhatADamagedFileShows) {
    // A first character that unscrambles to no digit.
    const QString damaged = PathOf(QStringLiteral("повреждённый.kvt"));
    WriteRawFile(damaged, "\x4c%\\%]%^%_%-%\r\n");
    TakeTest();
    const QStringList taking = snapshot();
    ASSERT_TRUE(taking.contains(QStringLiteral("Text1(0) shown \"Столица России?\"")));
    ASSERT_TRUE(taking.contains(QStringLiteral("Option1(1) shown marked \"\"")));
    OpenThroughMenu(damaged);
    const QStringList afterDamaged = snapshot();
    EXPECT_EQ(afterDamaged, taking);

    const QString hostile = PathOf(QStringLiteral("чужой.kvt"));
    ASSERT_TRUE(GetParam().make(hostile));
    {
        qtcommon::testing::OpeningWatchdog watchdog(hostile);
        OpenThroughMenu(hostile);
        EXPECT_FALSE(watchdog.held()) << "the opening did not return";
    }
    EXPECT_EQ(snapshot(), afterDamaged);
    EXPECT_EQ(FindShown<QMessageBox>(), nullptr);
    EXPECT_EQ(FindShown<QFileDialog>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileOpenTest,
    ::testing::Values(HostileFile{"FifoWithoutWriter", qtcommon::testing::MakeFifo},
                      HostileFile{"LinkToDevZero", qtcommon::testing::MakeLinkToDevZero}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examdesk
