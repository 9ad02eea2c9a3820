// kvt results over attempt files as the runner's journal writes them: the
// report, the skipped files, the dates, the owner of a file, the HTML page
// and the spreadsheet.
#include "kvt/results/results_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "journal/attempt_reader.h"
#include "kvt/test_support/support.h"
#include "testfile/test_support/walk.h"

namespace kvt::results {
namespace {

using test_support::FileBytes;
using test_support::WriteBytes;

const std::string Lines[] = {
    testfile::test_support::Stored(U"0Столица России?*Москва*Казань*Омск*Тверь*1*"),
    testfile::test_support::Stored(U"1Чётные?*1*2*3*4*24*")};

QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

struct Taken {
    const char* id;
    QString login;
    const char* start;     // ISO, with its offset
    const char* marks[2];  // nullptr: not reached
    const char* end;       // "finished", "cut-short" or nullptr
};

class ResultsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("usb")));
        WriteBytes(test_, QByteArray::fromStdString(Lines[0] + "\r\n" + Lines[1] + "\r\n"));
    }

    QString usb(const QString& name = {}) const {
        return QDir(dir_.filePath(QStringLiteral("usb"))).filePath(name);
    }

    void write(const Taken& taken) {
        const char* const keys[] = {"1", "24"};
        QByteArray bytes = Json({{"format", "examdesk-attempt"},
                                 {"version", 1},
                                 {"attempt", taken.id},
                                 {"part", 1},
                                 {"test", QFileInfo(test_).fileName()},
                                 {"login", taken.login},
                                 {"fullName", ""},
                                 {"host", "lab-07"},
                                 {"start", taken.start}});
        int right = 0, wrong = 0;
        for (int n = 0; n < 2 && taken.marks[n]; ++n) {
            const bool isRight = QByteArray(taken.marks[n]) == keys[n];
            ++(isRight ? right : wrong);
            bytes += Json({{"line", n + 1},
                           {"digest", QString::fromLatin1(journal::LineDigest(Lines[n]))},
                           {"key", keys[n]},
                           {"marks", taken.marks[n]},
                           {"right", isRight}});
        }
        const QString end = QDateTime::fromString(QString::fromLatin1(taken.start), Qt::ISODate)
                                .addSecs(5 * 60)
                                .toString(Qt::ISODate);
        if (taken.end && QByteArray(taken.end) == "finished") {
            bytes += Json({{"end", "finished"},
                           {"right", right},
                           {"wrong", wrong},
                           {"share", right == 2   ? "100%"
                                     : right == 1 ? "50%"
                                                  : "0%"},
                           {"time", end}});
        } else if (taken.end) {
            bytes += Json({{"end", taken.end}, {"time", end}});
        }
        WriteBytes(usb(QString::fromLatin1(taken.id) + QStringLiteral(".jsonl")), bytes);
    }

    int run(ResultsOptions options) {
        options.testPath = test_;
        options.journalFolders = {usb()};
        QTextStream out(&out_);
        QTextStream errors(&errors_);
        const int status = ReportResults(options, out, errors);
        out.flush();
        errors.flush();
        return status;
    }

    QTemporaryDir dir_;
    QString test_ = dir_.filePath(
        QStringLiteral("Контрольная %1.kvt").arg(qint64(QDateTime::currentMSecsSinceEpoch())));
    QString out_;
    QString errors_;
};

TEST_F(ResultsCommandTest, ReportsEveryAttemptAndNamesTheFilesItSkipped) {
    write({"a1", "ivanov", "2026-12-24T10:15:00+03:00", {"1", "24"}, "finished"});
    write({"a2", "petrov", "2026-12-24T10:20:00+03:00", {"2", "4"}, "finished"});
    write({"a3", "sidorov", "2026-12-24T10:25:00+03:00", {"1", nullptr}, "cut-short"});
    WriteBytes(usb(QStringLiteral("foreign.jsonl")), "{\"format\":\"something else\"}\n");
    WriteBytes(usb(QStringLiteral("future.jsonl")),
               "{\"format\":\"examdesk-attempt\",\"version\":99,\"attempt\":\"f\",\"part\":1}\n");
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(errors_.contains(usb(QStringLiteral("foreign.jsonl")) + QStringLiteral(": ")))
        << errors_.toStdString();
    EXPECT_TRUE(errors_.contains(usb(QStringLiteral("future.jsonl")) + QStringLiteral(": ")))
        << errors_.toStdString();
    for (const char* expected :
         {"попыток 3, из них другой версии теста 0", "ivanov", "petrov", "sidorov", "завершена",
          "прервана", "Завершённых попыток", "+67%", "Средняя доля"}) {
        EXPECT_TRUE(out_.contains(QString::fromUtf8(expected))) << expected << '\n'
                                                                << out_.toStdString();
    }
    EXPECT_FALSE(out_.contains(u"nan", Qt::CaseInsensitive)) << out_.toStdString();
}

TEST_F(ResultsCommandTest, TakesTheAttemptsStartedWithinTheDates) {
    write({"early", "early", "2026-12-20T10:00:00+03:00", {"1", "24"}, "finished"});
    write({"first", "first", "2026-12-21T23:30:00+03:00", {"1", "24"}, "finished"});
    write({"last", "last", "2026-12-23T00:10:00+03:00", {"1", "24"}, "finished"});
    write({"late", "late", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.from = QDate(2026, 12, 21);
    options.to = QDate(2026, 12, 23);
    EXPECT_EQ(run(options), 0) << errors_.toStdString();
    EXPECT_TRUE(out_.contains(QStringLiteral("first")));
    EXPECT_TRUE(out_.contains(QStringLiteral("last")));
    EXPECT_FALSE(out_.contains(QStringLiteral("early")));
    EXPECT_FALSE(out_.contains(QStringLiteral("late")));
}

TEST_F(ResultsCommandTest, FlagsAnAttemptInAFileOfSomeoneElse) {
    write({"own", "placeholder", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    const QString owner = QFileInfo(usb(QStringLiteral("own.jsonl"))).owner();
    ASSERT_FALSE(owner.isEmpty());
    write({"own", owner, "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_FALSE(out_.contains(QStringLiteral("владелец файла не совпадает")));

    write({"forged",
           owner + QStringLiteral("x"),
           "2026-12-24T11:00:00+03:00",
           {"2", "24"},
           "finished"});
    out_.clear();
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_EQ(out_.count(QStringLiteral("владелец файла не совпадает")), 1) << out_.toStdString();
}

TEST_F(ResultsCommandTest, WritesASelfContainedPageWithItsPictures) {
    write({"a1", "ivanov", "2026-12-24T10:15:00+03:00", {"1", "24"}, "finished"});
    write({"a2", "petrov", "2026-12-24T10:20:00+03:00", {"3", "2"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("отчёт.html"));
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QString page = QString::fromUtf8(FileBytes(options.output));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("@page { size: A4")));
    EXPECT_EQ(page.count(QStringLiteral("<svg")), 3);  // the histogram and one a question
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    EXPECT_TRUE(page.contains(QStringLiteral("Столица России?")));
    EXPECT_TRUE(out_.isEmpty());
}

TEST_F(ResultsCommandTest, WritesTheAttemptsAsASpreadsheetInTheOrderOfTheirStart) {
    write({"b", "late", "2026-12-24T11:00:00+03:00", {"2", nullptr}, "cut-short"});
    write({"a", "early", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("попытки.csv"));
    options.delimiter = u',';
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QList<QByteArray> rows = FileBytes(options.output).split('\n');
    ASSERT_EQ(rows.size(), 4);  // the heading, two attempts and the end of the last line
    EXPECT_TRUE(rows[0].startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(rows[0].endsWith(",1,2\r")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("early,")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(",1,1\r")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("late,")) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].endsWith(",0,\r")) << rows[2].toStdString();
}

TEST_F(ResultsCommandTest, ANameThatLooksLikeAFormulaStaysTextInTheSpreadsheet) {
    write({"a", "=HYPERLINK(\"x\")", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("попытки.csv"));
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QList<QByteArray> rows = FileBytes(options.output).split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith("\"'=HYPERLINK(\"\"x\"\")\";")) << rows[1].toStdString();
}

TEST_F(ResultsCommandTest, LeavesNoFileWhenTheOutputCannotBeWritten) {
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("нет такой папки/отчёт.html"));
    EXPECT_EQ(run(options), 2);
    EXPECT_TRUE(errors_.contains(QStringLiteral("не удалось записать")));
    EXPECT_FALSE(QFileInfo::exists(options.output));
}

}  // namespace
}  // namespace kvt::results
