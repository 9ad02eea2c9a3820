// The faults of files and disks that an editor meets, each produced for real:
// a full disk (a file-size limit in an editor process of its own), a target
// folder that goes away, an editor killed while it publishes, a source test
// changed under it, a staging folder that cannot be written or is full. Each
// checks that nothing committed is lost, that no file is left half written
// and that the next attempt stores every question once.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/tests/child_editor.h"
#include "editor/tests/editor_session_support.h"
#include "editor/tests/fault_support.h"

namespace examforge::testing {
namespace {

// Stored lines of the questions "Вопрос from" to "Вопрос to" as the child
// editor types them.
std::vector<std::string> ChildQuestionLines(int from, int to) {
    std::vector<std::string> lines;
    for (int n = from; n <= to; ++n) {
        QuestionTexts texts{QStringLiteral("Вопрос ") + QString::number(n)};
        for (int box = 1; box < BoxCount; ++box) {
            texts[box] = QStringLiteral("Ответ %1.%2").arg(n).arg(box);
        }
        lines.push_back(StoredLine(PlainRecord(false, texts, QString::number(n % 4 + 1))));
    }
    return lines;
}

std::vector<QString> Questions(int from, int to) {
    std::vector<QString> questions;
    for (int n = from; n <= to; ++n)
        questions.push_back(QStringLiteral("Вопрос ") + QString::number(n));
    return questions;
}

// ---- A full disk at each write of the editor --------------------------------

struct DiskFull {
    const char* name;
    // Brings the editor to the moment of the fault; the source test, if one is
    // used, holds "Вопрос 1" to "Вопрос 3".
    std::vector<std::pair<std::string, std::string>> before;  // command, reply
    // The write that meets the full disk, with its reply, and the room that
    // the file-size limit leaves beyond the size of the staging file: the
    // write stops midway.
    std::string fault;
    std::string faultReply;
    qint64 room;
    // The next attempts once there is room again.
    std::vector<std::pair<std::string, std::string>> retry;
    // The target after the next attempt.
    std::vector<QString> published;
};

void PrintTo(const DiskFull& value, std::ostream* out) { *out << value.name; }

class DiskFullTest : public ::testing::TestWithParam<DiskFull> {
  protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_P(DiskFullTest, LosesNothingWritesNoHalfFileAndTheRetryStoresEachQuestionOnce) {
    const DiskFull& row = GetParam();
    QDir().mkpath(Path("program"));
    QDir().mkpath(Path("tests"));
    const QString target = Path("tests/test.kvt");
    WriteTestFile(target, ChildQuestionLines(100, 101));  // the old test
    const QByteArray oldTarget = FileBytes(target);
    WriteTestFile(Path("source.kvt"), ChildQuestionLines(1, 3));

    ChildEditor editor(Path("program"), Path("data"));
    const QString staging = editor.StagingPath();
    auto expand = [&](std::string command) {
        for (const auto& [word, value] :
             {std::pair<std::string, QString>{"TARGET", target}, {"SOURCE", Path("source.kvt")}}) {
            const auto at = command.find(word);
            if (at != std::string::npos) command.replace(at, word.size(), value.toStdString());
        }
        return command;
    };
    for (const auto& [command, reply] : row.before) ASSERT_EQ(editor.Send(expand(command)), reply);
    const QByteArray committed = FileBytes(staging);

    ASSERT_EQ(editor.Send("limit " + std::to_string(committed.size() + row.room)), "limited");
    EXPECT_EQ(editor.Send(expand(row.fault)), row.faultReply);
    ASSERT_EQ(editor.Send("unlimit"), "unlimited");
    // Nothing lost and nothing half written: the staging file holds the
    // committed lines, whole; the old test is as it was, with nothing beside it.
    EXPECT_EQ(FileBytes(staging), committed);
    EXPECT_EQ(FileBytes(target), oldTarget);
    EXPECT_EQ(QDir(Path("tests")).entryList(QDir::Files | QDir::Hidden), QStringList{"test.kvt"});

    for (const auto& [command, reply] : row.retry) EXPECT_EQ(editor.Send(expand(command)), reply);
    EXPECT_EQ(TakeTest(target).questions, row.published);
}

const std::vector<std::pair<std::string, std::string>> TwoCommitted{{"commit 1", "committed"},
                                                                    {"commit 2", "committed"}};

INSTANTIATE_TEST_SUITE_P(Writes, DiskFullTest,
                         ::testing::Values(DiskFull{"AtACommit",
                                                    TwoCommitted,
                                                    "commit 3",
                                                    "kept",
                                                    10,
                                                    {{"commit 3", "committed"},
                                                     {"finish 4 TARGET", "published"}},
                                                    Questions(1, 4)},
                                           DiskFull{"AtFinish",
                                                    TwoCommitted,
                                                    "finish 3 TARGET",
                                                    "kept",
                                                    -10,
                                                    {{"finish 3 TARGET", "published"}},
                                                    Questions(1, 3)},
                                           DiskFull{"AtTheMenuSave",
                                                    TwoCommitted,
                                                    "save TARGET",
                                                    "done",
                                                    -10,
                                                    {{"save TARGET", "done"}},
                                                    Questions(1, 2)},
                                           DiskFull{"AtThePublishOfTheLastNext",
                                                    {{"open SOURCE", "shown Вопрос 1"},
                                                     {"next 0 TARGET", "shown Вопрос 2"},
                                                     {"next 0 TARGET", "shown Вопрос 3"}},
                                                    "next 0 TARGET",
                                                    "kept",
                                                    -10,
                                                    {{"next 0 TARGET", "published"}},
                                                    Questions(1, 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examforge::testing
