// "Открыть" of a file that no test is, chosen in the real dialog while a test
// is being edited: a FIFO that no one writes to and a link to /dev/zero. The
// opening returns at once and the window shows what a damaged file leaves
// it showing: an empty question of a test being edited.
#include "editor/test_support/editor_window_fixture.h"
#include "qtcommon/test_support/hostile_files.h"
#include "testfile/line_io.h"
#include "testfile/record.h"

namespace examforge::testing {
namespace {

struct HostileFile {
    const char* name;
    bool (*make)(const QString& path);
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class EditorHostileOpenTest : public EditorWindowTest,
                              public ::testing::WithParamInterface<HostileFile> {
  protected:
    void writeFile(const QString& name, const std::string& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray::fromStdString(bytes)), qint64(bytes.size()));
    }

    // "Открыть" with the file chosen in the dialog.
    void open(const QString& name) {
        answerFileDialog(name);
        press(Qt::Key_O, Qt::ControlModifier);
    }
};

TEST_P(EditorHostileOpenTest, ReturnsAtOnceAndShowsWhatADamagedFileShows) {
    const testfile::ScrambleResult stored = testfile::ScrambleRecord(testfile::ComposeRecord(
        false, U"Столица России?", {U"Казань", U"Москва", U"Омск", U"Тверь"}, U"2"));
    ASSERT_TRUE(stored.ok());
    const QString source = path(QStringLiteral("исходный.kvt"));
    writeFile(source, stored.stored + std::string(testfile::LineBreak));
    // A first character that unscrambles to no digit.
    const QString damaged = path(QStringLiteral("повреждённый.kvt"));
    writeFile(damaged, "\x4c%\\%]%^%_%-%\r\n");
    startEditor();

    open(source);
    ASSERT_TRUE(snapshot().contains(QStringLiteral("Text1(0) shown \"Столица России?\"")));
    open(damaged);
    const QStringList afterDamaged = snapshot();
    for (int k = 0; k < BoxCount; ++k) {
        EXPECT_TRUE(afterDamaged.contains(QStringLiteral("Text1(%1) shown \"\"").arg(k))) << k;
    }
    EXPECT_TRUE(afterDamaged.contains(QStringLiteral("Command1 shown")));
    EXPECT_TRUE(afterDamaged.contains(QStringLiteral("Command2 hidden")));

    open(source);
    const QString hostile = path(QStringLiteral("чужой.kvt"));
    ASSERT_TRUE(GetParam().make(hostile));
    {
        qtcommon::testing::OpeningWatchdog watchdog(hostile);
        open(hostile);
        EXPECT_FALSE(watchdog.held()) << "the opening did not return";
    }
    EXPECT_EQ(snapshot(), afterDamaged);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(dialogs_.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EditorHostileOpenTest,
    ::testing::Values(HostileFile{"FifoWithoutWriter", qtcommon::testing::MakeFifo},
                      HostileFile{"LinkToDevZero", qtcommon::testing::MakeLinkToDevZero}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examforge::testing
