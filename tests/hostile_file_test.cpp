// Files from elsewhere that no test is: a link to an endless device, a FIFO
// without a writer, a folder, a socket, a line or a file past the limits of
// testfile/line_io.h. Each is opened in the runner's and the editor's
// sessions and given to kvt, and each is refused as a damaged file is: at
// once, without waiting or reading without end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"
#include "kvt/commands.h"
#include "kvt/results/results_command.h"
#include "qtcommon/test_support/hostile_files.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "testfile/line_io.h"

namespace {

using qtcommon::testing::MakeFifo;
using qtcommon::testing::MakeFolder;
using qtcommon::testing::MakeLinkToDevZero;
using qtcommon::testing::MakeSocket;
using qtcommon::testing::OpeningWatchdog;

// How each kind of hostile file is made at `path`; false when it cannot be.
using Maker = bool (*)(const QString& path);

// A question's mode and then one text too long for a line, every byte a
// stored "а": a line that would load but for its length.
bool LineOverTheLimit(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = "+" + QByteArray(qsizetype(testfile::LongestLine) + 1, '\xDB');
    return file.write(bytes) == bytes.size();
}

// Sparse: no disk is used for it.
bool FileOverTheLimit(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(testfile::LargestFile) + 1);
}

struct HostileFile {
    const char* name;
    Maker make;
    // kvt show, check and export: the status and a part of what is said.
    int kvtStatus;
    const char* kvtSays;
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

const HostileFile HostileFiles[] = {
    {"LinkToDevZero", MakeLinkToDevZero, 2, "это не обычный файл"},
    {"FifoWithoutWriter", MakeFifo, 2, "это не обычный файл"},
    {"Folder", MakeFolder, 2, "это не обычный файл"},
    {"Socket", MakeSocket, 2, "не удалось открыть файл"},
    {"LineOverTheLimit", LineOverTheLimit, 1, "строка длиннее 32 МиБ: файл повреждён"},
    {"FileOverTheLimit", FileOverTheLimit, 2, "файл больше 1024 МиБ"},
};

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        path_ = PathOf(QStringLiteral("тест.kvt"));
        if (!GetParam().make(path_)) GTEST_SKIP() << "cannot make " << GetParam().name;
    }

    void TearDown() override { EXPECT_FALSE(watchdog_.held()) << "the opening did not return"; }

    QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
    QString path_;
    OpeningWatchdog watchdog_{QDir(folder_.path()).filePath(QStringLiteral("тест.kvt"))};
};

TEST_P(HostileFileTest, TheRunnerOpensNothing) {
    examdesk::testing::FakeQuizView view;
    examdesk::QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(path_);
    session.OpenTest();
    EXPECT_FALSE(session.testOpen());
    EXPECT_FALSE(view.submitVisible);
    for (bool shown : view.boxVisible) EXPECT_FALSE(shown);
    EXPECT_TRUE(view.messages.empty());
}

TEST_P(HostileFileTest, TheEditorShowsAnEmptyTest) {
    examforge::testing::FakeEditorView view;
    examforge::EditorSession session(
        view, {PathOf(QStringLiteral("program")), PathOf(QStringLiteral("data"))});
    session.StartEditor();
    view.dialogAnswers.push_back(path_);
    session.OpenSourceTest();
    EXPECT_TRUE(session.editingExisting());
    for (const QString& text : view.texts) EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(view.messages.empty());
}

TEST_P(HostileFileTest, KvtRefusesItInEveryCommand) {
    const HostileFile& file = GetParam();
    const QString says = QString::fromUtf8(file.kvtSays);
    const auto expect = [&](const char* command, int status, const QString& out,
                            const QString& errors) {
        EXPECT_EQ(status, file.kvtStatus) << command;
        EXPECT_TRUE((out + errors).contains(says))
            << command << ": " << (out + errors).toStdString();
    };
    const banks::BankFormat* aiken = banks::FindBankFormat(QStringLiteral("aiken"));
    const banks::BankFormat* csv = banks::FindBankFormat(QStringLiteral("csv"));
    ASSERT_TRUE(aiken && csv);
    {
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        const int status = kvt::ShowTest(path_, true, outStream, errorStream);
        expect("show", status, out, errors);
    }
    {
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        const int status = kvt::CheckTests({path_}, outStream, errorStream);
        expect("check", status, out, errors);
    }
    {
        QString errors;
        QTextStream errorStream(&errors);
        const QString output = PathOf(QStringLiteral("выход.txt"));
        const int status = kvt::ExportTest(*aiken, path_, output, {}, errorStream);
        expect("export", status, {}, errors);
        EXPECT_FALSE(QFile::exists(output));
    }
    {
        // A bank is read as any input: the same refusal, in its own words
        // for a line too long.
        QString errors;
        QTextStream errorStream(&errors);
        const QString output = PathOf(QStringLiteral("импорт.kvt"));
        const int status = kvt::ImportBank(*csv, path_, output, {}, errorStream);
        EXPECT_EQ(status, file.kvtStatus) << "import";
        EXPECT_TRUE(
            errors.contains(file.kvtStatus == 1 ? QStringLiteral("строка длиннее 32 МиБ") : says))
            << errors.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
    {
        QString errors;
        QTextStream errorStream(&errors);
        EXPECT_FALSE(kvt::results::ReadTestQuestions(path_, errorStream)) << "results";
        EXPECT_TRUE(errors.contains(says)) << errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileFileTest, ::testing::ValuesIn(HostileFiles),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
