// kvt on a disk that fills part-way through a write, and under a file size
// limit that a write runs into: the message names the cause, and a file that
// was there stays as it was. The program runs as people run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"
#include "tests/test_support/fault_support.h"

namespace examforge::testing {
namespace {

// What stays of the disk, or may be written under the limit: less than
// every output below, more than the one write QFile would report.
constexpr qint64 Room = 16 * 1024;

enum class Limit { FullDisk, FileSize };

struct WriteFault {
    const char* name;
    Limit limit;
    // The command's arguments after "kvt", given the folder of its inputs
    // and its output's path; "-o -" writes to standard output.
    QStringList (*arguments)(const QDir& inputs, const QString& output);
    bool toStandardOutput;
    const char* cause;
};

void PrintTo(const WriteFault& value, std::ostream* out) { *out << value.name; }

QStringList Import(const QDir& inputs, const QString& output) {
    return {"import", "csv", inputs.filePath("вопросы.csv"), "-o", output};
}
QStringList Sheet(const QDir& inputs, const QString& output) {
    return {"export", "html", inputs.filePath("физика.kvt"), "-o", output};
}
QStringList ExportToStandardOutput(const QDir& inputs, const QString&) {
    return {"export", "aiken", inputs.filePath("физика.kvt"), "-o", "-"};
}
QStringList Results(const QDir& inputs, const QString& output) {
    return {"results", inputs.filePath("физика.kvt"), "-o", output};
}

class KvtWriteFaultTest : public ::testing::TestWithParam<WriteFault> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(inputs_.isValid() && outputs_.isValid());
        QFile bank(inputs_.filePath("вопросы.csv"));
        ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
        for (int n = 1; n <= 300; ++n) {
            bank.write(QStringLiteral("Вопрос %1 длинный настолько чтобы тест занял место?,"
                                      "первый,второй,третий,четвёртый,1,0\n")
                           .arg(n)
                           .toUtf8());
        }
        bank.close();
        ASSERT_EQ(Kvt(Import(inputs_.path(), inputs_.filePath("физика.kvt"))), 0)
            << errors_.toStdString();
        // An attempt, so that results makes its report.
        ASSERT_TRUE(journal::testing::WriteFinishedAttemptBeside(inputs_.filePath("физика.kvt")));
        if (GetParam().limit == Limit::FullDisk) {
            full_ = std::make_unique<FullFolder>(outputs_.path(), Room);
            if (!full_->failure().isEmpty()) GTEST_SKIP() << full_->failure().toStdString();
        }
    }

    // Runs kvt, under the file size limit when the row asks for it; its
    // standard output goes to `standardOutput` when given.
    int Kvt(const QStringList& arguments, const QString& standardOutput = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No attempts of the user's own reach the report.
        environment.insert("XDG_DATA_HOME", inputs_.filePath("data"));
        process.setProcessEnvironment(environment);
        if (!standardOutput.isEmpty()) process.setStandardOutputFile(standardOutput);
        if (limited_) {
            // The write past the limit fails with EFBIG instead of a signal.
            process.start("/bin/sh", QStringList{"-c",
                                                 QStringLiteral("trap '' XFSZ; ulimit -f %1; "
                                                                "exec \"$0\" \"$@\"")
                                                     .arg(Room / 512),
                                                 KVT_PROGRAM} +
                                         arguments);
        } else {
            process.start(KVT_PROGRAM, arguments);
        }
        EXPECT_TRUE(process.waitForFinished(60000));
        errors_ = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir inputs_;
    QTemporaryDir outputs_;
    std::unique_ptr<FullFolder> full_;
    bool limited_ = false;
    QString errors_;
};

TEST_P(KvtWriteFaultTest, NamesTheCauseAndLeavesTheFileAsItWas) {
    const WriteFault& row = GetParam();
    const QDir outputs(outputs_.path());
    const QString output = outputs.filePath(row.toStandardOutput ? "вывод.txt" : "отчёт.html");
    const QByteArray old = "the file that was there\n";
    QFile before(output);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    ASSERT_EQ(before.write(old), old.size());
    before.close();
    QStringList files = outputs.entryList(QDir::Files | QDir::Hidden);

    limited_ = row.limit == Limit::FileSize;
    EXPECT_EQ(Kvt(row.arguments(inputs_.path(), output), row.toStandardOutput ? output : QString()),
              2);
    const QString what = row.toStandardOutput ? QStringLiteral("стандартный вывод")
                                              : QStringLiteral("файл ") + output;
    EXPECT_EQ(errors_, QStringLiteral("kvt: не удалось записать %1: %2\n")
                           .arg(what, QString::fromUtf8(row.cause)));
    // Nothing else is left beside it, nor half a file under its name.
    EXPECT_EQ(outputs.entryList(QDir::Files | QDir::Hidden), files);
    QFile after(output);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    if (row.toStandardOutput) {
        // A stream keeps what it took: the disk filled part-way through.
        EXPECT_GT(after.size(), 0);
    } else {
        EXPECT_EQ(after.readAll(), old);
    }
}

constexpr const char* NoRoom = "нет места на диске";
constexpr const char* TooLarge = "файл больше допустимого размера";

INSTANTIATE_TEST_SUITE_P(
    Outputs, KvtWriteFaultTest,
    ::testing::Values(
        WriteFault{"ImportOnAFullDisk", Limit::FullDisk, Import, false, NoRoom},
        WriteFault{"SheetOnAFullDisk", Limit::FullDisk, Sheet, false, NoRoom},
        WriteFault{"StandardOutputOnAFullDisk", Limit::FullDisk, ExportToStandardOutput, true,
                   NoRoom},
        WriteFault{"ResultsOnAFullDisk", Limit::FullDisk, Results, false, NoRoom},
        WriteFault{"ImportPastTheFileSizeLimit", Limit::FileSize, Import, false, TooLarge},
        WriteFault{"SheetPastTheFileSizeLimit", Limit::FileSize, Sheet, false, TooLarge},
        WriteFault{"ResultsPastTheFileSizeLimit", Limit::FileSize, Results, false, TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examforge::testing
