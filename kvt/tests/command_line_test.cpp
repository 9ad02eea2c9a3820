// The program itself: its help, its exit statuses and its output in UTF-8.
#include <QProcess>
#include <QTemporaryDir>

#include "kvt/test_support/support.h"
#include "testfile/test_support/walk.h"

namespace kvt {
namespace {

using namespace test_support;

struct Finished {
    int status;
    QString out;
    QString errors;
};

Finished Kvt(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KVT_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(
            dir_.filePath("t.kvt"),
            QByteArray::fromStdString(testfile::test_support::Stored(U"0Да?*a*b*c*d*2*")) + "\r\n");
    }
    QTemporaryDir dir_;
};

TEST_F(CommandLineTest, HelpListsEveryCommandWithAnExample) {
    const Finished run = Kvt({"--help"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    for (const char* example :
         {"kvt show ", "kvt check ", "kvt import csv ", "kvt export aiken ", "--skip-unsupported",
          "--encoding", "--no-key", "--separator", "-o, --output"}) {
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(example))) << example;
    }
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Использование: kvt ")) ||
                run.out.startsWith(QStringLiteral("Usage: kvt ")));
}

struct StatusCase {
    const char* name;
    QStringList arguments;
    int status;
    QString errorsContain;
};

class CommandLineStatusTest : public CommandLineTest,
                              public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CommandLineStatusTest, EndsWithTheStatusOfWhatHappened) {
    const Finished run = Kvt(GetParam().arguments, dir_.path());
    EXPECT_EQ(run.status, GetParam().status) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(GetParam().errorsContain)) << run.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineStatusTest,
    ::testing::Values(
        StatusCase{"Check", {"check", "t.kvt"}, 0, {}},
        StatusCase{"CheckAFolder", {"check", "."}, 2, QStringLiteral("не удалось открыть")},
        StatusCase{"NoCommand", {}, 2, QStringLiteral("не задана команда")},
        StatusCase{"UnknownCommand", {"print", "t.kvt"}, 2, QStringLiteral("нет команды «print»")},
        StatusCase{"UnknownFormat",
                   {"export", "gift2", "t.kvt", "-o", "x"},
                   2,
                   QStringLiteral("нет формата «gift2»")},
        StatusCase{"NoOutput", {"export", "csv", "t.kvt"}, 2, QStringLiteral("не задан -o")},
        StatusCase{"UnknownEncoding",
                   {"import", "csv", "t.kvt", "-o", "x", "--encoding", "koi8"},
                   2,
                   QStringLiteral("кодировка «koi8» неизвестна")},
        StatusCase{"BadSeparator",
                   {"export", "csv", "t.kvt", "-o", "x", "--separator", "|"},
                   2,
                   QStringLiteral("разделитель")},
        StatusCase{"UnknownOption", {"show", "t.kvt", "--colour"}, 2, QStringLiteral("colour")},
        StatusCase{"ExportWithSemicolons",
                   {"export", "csv", "t.kvt", "-o", "x.csv", "--separator", ";"},
                   0,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, ShowWritesUtf8) {
    const Finished run = Kvt({"show", "t.kvt", "--no-key"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("1. Да?\n   (один верный ответ)\n   1) a\n")))
        << run.out.toStdString();
}

TEST_F(CommandLineTest, ExportsWithTheSeparatorAsked) {
    ASSERT_EQ(
        Kvt({"export", "csv", "t.kvt", "-o", "x.csv", "--separator", ";"}, dir_.path()).status, 0);
    EXPECT_EQ(FileBytes(dir_.filePath("x.csv")),
              QStringLiteral("\uFEFFquestion;answer1;answer2;answer3;answer4;correct;mode\r\n"
                             "Да?;a;b;c;d;2;0\r\n")
                  .toUtf8());
}

}  // namespace
}  // namespace kvt
