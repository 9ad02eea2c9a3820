// kvt results over attempt files as the runner's journal writes them: the
// report, the skipped files, the dates, the owner of a file, the HTML page
// and the spreadsheet.
#include "kvt/results/results_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "banks/test_support/support.h"
#include "journal/attempt_lines.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/file_owner.h"
#include "testfile/test_support/walk.h"

namespace kvt::results {
namespace {

using banks::test_support::FileBytes;
using banks::test_support::WriteBytes;

// Runs ReportResults over attempt files in a temporary folder and checks its status, its messages
// and the report as text, HTML or CSV. The fixture stores a test of these two lines, write()
// composes attempts against the same lines with the journal's own functions so that the digests
// match, and run() fills in the paths and keeps both streams in out_ and errors_. Attempts lie
// either in the usb folder, passed as a --journal folder, or in the drop box beside the test,
// where the owner of a file is checked against the login. Files must be written before run(),
// which may be called again after a change. The expected status is 0 for a plain report, 1 when
// files were skipped or none was found, and 2 when the output could not be written.
const std::string Lines[] = {
    testfile::test_support::Stored(U"0Столица России?*Москва*Казань*Омск*Тверь*1*"),
    testfile::test_support::Stored(U"1Чётные?*1*2*3*4*24*")};

// The last two members have defaults, so a test can leave them out; one that needs a mark but no
// full name passes {} in between.
struct Taken {
    const char* id;
    QString login;
    const char* start;     // ISO, with its offset
    // The first nullptr ends the attempt: {nullptr, "24"} would write no question at all.
    const char* marks[2];  // nullptr: not reached
    // With nullptr no closing line is written, as for an attempt that goes on in another part.
    const char* end;       // "finished", "cut-short" or nullptr
    QString fullName = {};
    QString mark = {};  // the teacher's server's, "5" to "2"
};

// GoogleTest makes a new fixture for each test, so each has a folder of its own and sees no
// attempts of another.
class ResultsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("usb")));
        // The line breaks belong to the file and not to Lines, from which write() takes its
        // digests.
        WriteBytes(test_, QByteArray::fromStdString(Lines[0] + "\r\n" + Lines[1] + "\r\n"));
    }

    // Without a name this is the folder itself, which is how run() uses it.
    QString usb(const QString& name = {}) const {
        return QDir(dir_.filePath(QStringLiteral("usb"))).filePath(name);
    }
    // The drop box beside the test, where the candidates' runners write.
    QString beside(const QString& name = {}) const {
        const QString folder = QFileInfo(test_).completeBaseName() + QStringLiteral(".results");
        // Asking for a path already creates the folder. A test that needs the drop box to be
        // missing must put the path together itself.
        QDir(dir_.path()).mkpath(folder);
        return QDir(dir_.filePath(folder)).filePath(name);
    }

    // The attempt's file as the runner's journal writes it, in the folder
    // (the --journal folder unless told).
    void write(const Taken& taken, QString folder = {}, int part = 1) {
        if (folder.isEmpty()) folder = usb();
        // These repeat the keys in the last fields of Lines and must change together with them.
        const char* const keys[] = {"1", "24"};
        const QDateTime start =
            QDateTime::fromString(QString::fromLatin1(taken.start), Qt::ISODate);
        // The host is the same for all attempts written here; the test of the marks looks for it
        // in a row.
        journal::AttemptHeader header{QString::fromLatin1(taken.id),
                                      part,
                                      QFileInfo(test_).fileName(),
                                      {taken.login, taken.fullName, QStringLiteral("lab-07")},
                                      start};
        header.mark = taken.mark;
        QByteArray bytes = journal::HeaderLine(header);
        int right = 0, wrong = 0;
        for (int n = 0; n < 2 && taken.marks[n]; ++n) {
            // One side has to be a QByteArray: two plain char pointers would compare addresses,
            // not text.
            const bool isRight = QByteArray(taken.marks[n]) == keys[n];
            ++(isRight ? right : wrong);
            // The digest comes from the line SetUp stored, which makes the attempt one of the
            // current version of the test.
            bytes += journal::QuestionLine({n + 1, journal::LineDigest(Lines[n]),
                                            QString::fromLatin1(keys[n]),
                                            QString::fromLatin1(taken.marks[n]), isRight});
        }
        // These are the 5 minutes the test of the marks expects in its row.
        const QDateTime end = start.addSecs(5 * 60);
        if (taken.end && QByteArray(taken.end) == "finished") {
            // The share is always of both questions: {"1", "2"} has one right and closes with 50%.
            bytes += journal::FinishedLine(right, wrong,
                                           right == 2   ? QStringLiteral("100%")
                                           : right == 1 ? QStringLiteral("50%")
                                                        : QStringLiteral("0%"),
                                           end);
        } else if (taken.end) {
            bytes += journal::CutShortLine(end);
        }
        // The id names the file. Writing an id again to the same folder goes to the same path, and
        // the same id in two folders gives two files, as the tests of the owner and of the parts
        // need.
        WriteBytes(QDir(folder).filePath(QString::fromLatin1(taken.id) + QStringLiteral(".jsonl")),
                   bytes);
    }

    // The options are a copy, so the paths set here do not reach the caller, who can pass the same
    // options again.
    int run(ResultsOptions options) {
        options.testPath = test_;
        options.journalFolders = {usb()};
        QTextStream out(&out_);
        QTextStream errors(&errors_);
        // Both texts start empty in each run, so a second run in a test is checked on its own
        // output.
        out_.clear();
        errors_.clear();
        const int status = ReportResults(options, out, errors);
        out.flush();
        errors.flush();
        return status;
    }

    // This must stay above test_, whose initial value asks it for a path; members are initialised
    // in the order they are declared.
    QTemporaryDir dir_;
    // The name holds a number from the clock, so the tests take names from test_ instead of
    // spelling them out.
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
    // The format is the right one but the version is not known, so the file has to be skipped and
    // named like the foreign one.
    WriteBytes(usb(QStringLiteral("future.jsonl")),
               "{\"format\":\"examdesk-attempt\",\"version\":99,\"attempt\":\"f\",\"part\":1}\n");
    // The report is written all the same; the status is 1 for the two files skipped.
    EXPECT_EQ(run({}), 1);
    EXPECT_TRUE(errors_.contains(usb(QStringLiteral("foreign.jsonl")) + QStringLiteral(": ")))
        << errors_.toStdString();
    EXPECT_TRUE(errors_.contains(usb(QStringLiteral("future.jsonl")) + QStringLiteral(": ")))
        << errors_.toStdString();
    // The 67% is question 1, which ivanov and sidorov got right of the three who reached it. The
    // plus before it is meant literally, as contains() takes no pattern.
    for (const char* expected :
         {"попыток 3, из них другой версии теста 0", "ivanov", "petrov", "sidorov", "завершена",
          "прервана", "Завершённых попыток", "+67%", "Средняя доля"}) {
        EXPECT_TRUE(out_.contains(QString::fromUtf8(expected))) << expected << '\n'
                                                                << out_.toStdString();
    }
    // A division with nothing to divide by must not show up as the text of a floating-point value.
    // The logins used here must not contain these letters.
    EXPECT_FALSE(out_.contains(u"nan", Qt::CaseInsensitive)) << out_.toStdString();
}

TEST_F(ResultsCommandTest, TakesTheAttemptsStartedWithinTheDates) {
    write({"early", "early", "2026-12-20T10:00:00+03:00", {"1", "24"}, "finished"});
    // This start and the next lie close to the outer ends of the two limit days, so both days have
    // to count whole. A limit at the midnight that begins 23 December would lose the attempt of
    // ten past twelve.
    write({"first", "first", "2026-12-21T23:30:00+03:00", {"1", "24"}, "finished"});
    write({"last", "last", "2026-12-23T00:10:00+03:00", {"1", "24"}, "finished"});
    write({"late", "late", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.from = QDate(2026, 12, 21);
    options.to = QDate(2026, 12, 23);
    // Attempts outside the dates are no error as long as others are left.
    EXPECT_EQ(run(options), 0) << errors_.toStdString();
    EXPECT_TRUE(out_.contains(QStringLiteral("first")));
    EXPECT_TRUE(out_.contains(QStringLiteral("last")));
    EXPECT_FALSE(out_.contains(QStringLiteral("early")));
    EXPECT_FALSE(out_.contains(QStringLiteral("late")));
}

// The option lets ^ and $ match at each line break, so a pattern can describe one whole line of
// the report. Without it they would stand for the ends of the whole text.
bool HasLine(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

TEST_F(ResultsCommandTest, LeavesAnAttemptInAFileOfSomeoneElseOutOfTheFiguresAndNamesTheOwner) {
    // This first version is there to learn which owner the system gives a new file in the drop
    // box. The file is then written again with that owner as its login.
    write({"own", "placeholder", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"}, beside());
    const QString owner = examforge::FileOwner(beside(QStringLiteral("own.jsonl")));
    ASSERT_FALSE(owner.isEmpty());
    write({"own", owner, "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"}, beside());
    // The owner's name plus a letter cannot equal the owner, whoever runs the test.
    write({"forged",
           owner + QStringLiteral("x"),
           "2026-12-24T11:00:00+03:00",
           {"2", "24"},
           "finished"},
          beside());
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_EQ(out_.count(QStringLiteral("владелец файла не совпадает: ") + owner), 1)
        << out_.toStdString();
    EXPECT_TRUE(out_.contains(QStringLiteral("Не учтены в расчётах помеченные попытки: 1")));
    // The forged attempt has one of two right. Left out, it leaves the 100% of the other as the
    // lowest share; counted, as in the next run, it brings that down to 50%.
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Наименьшая доля +100,0%$"))) << out_.toStdString();

    ResultsOptions counted;
    counted.includeFlagged = true;
    ASSERT_EQ(run(counted), 0) << errors_.toStdString();
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Наименьшая доля +50,0%$"))) << out_.toStdString();
    EXPECT_TRUE(out_.contains(
        QStringLiteral("Помеченные попытки учтены в расчётах (--include-flagged): 1.")));

    // Copied to a --journal folder, the files belong to whoever copied them.
    for (const QString& name : {QStringLiteral("own.jsonl"), QStringLiteral("forged.jsonl")}) {
        // Moving the files inside the temporary folder does not give them another owner, so the
        // forged one still differs. The remark has to go because of the folder they are in now.
        ASSERT_TRUE(QFile::rename(beside(name), usb(name)));
    }
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_FALSE(out_.contains(QStringLiteral("владелец файла не совпадает")))
        << out_.toStdString();
    EXPECT_TRUE(out_.contains(
        QStringLiteral("Владельцы файлов не проверялись у попыток из папок --journal: 2")))
        << out_.toStdString();
}

TEST_F(ResultsCommandTest, NamesTwoFilesOfOneIdThatAreNotItsPartsAndJoinsNeither) {
    const QString owner = examforge::FileOwner(test_);  // of the files beside the test too
    // Both files claim to be part 1 of one id but name different candidates, so they cannot be
    // halves of one attempt.
    write({"same", owner, "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"}, beside());
    write({"same", "petrov", "2026-12-24T10:00:00+03:00", {"2", "2"}, "finished"});
    // An attempt that went on in another folder, as the journal writes it.
    write({"parts", owner, "2026-12-24T10:30:00+03:00", {"1", nullptr}, nullptr}, beside());
    // Part 2 has the same id, login and start as part 1, which has no closing line, so the two
    // make one attempt.
    write({"parts", owner, "2026-12-24T10:30:00+03:00", {"1", "24"}, "finished"}, usb(), 2);
    EXPECT_EQ(run({}), 1);
    const QString first = beside(QStringLiteral("same.jsonl"));
    const QString second = usb(QStringLiteral("same.jsonl"));
    EXPECT_TRUE(
        errors_.contains(first + QStringLiteral(": номер попытки same есть и в файле ") + second))
        << errors_.toStdString();
    EXPECT_TRUE(
        errors_.contains(second + QStringLiteral(": номер попытки same есть и в файле ") + first))
        << errors_.toStdString();
    // Two lines and no more: the pair of parts must not be reported.
    EXPECT_EQ(errors_.count(u'\n'), 2) << errors_.toStdString();
    // The three are the two clashing attempts and the one joined from its parts.
    EXPECT_TRUE(out_.contains(QStringLiteral("попыток 3,"))) << out_.toStdString();
    EXPECT_EQ(out_.count(QStringLiteral("тот же номер попытки в файле same.jsonl")), 2);
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Завершённых попыток +1$"))) << out_.toStdString();
    // The joined attempt alone is counted. With petrov's 0% and the other 100% the mean would be
    // 66.7%.
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Средняя доля +100,0%$"))) << out_.toStdString();
}

TEST_F(ResultsCommandTest, CountsTheLinesOfAnAttemptNotWhatItsClosingLineClaims) {
    const QDateTime start =
        QDateTime::fromString(QStringLiteral("2026-12-24T10:00:00+03:00"), Qt::ISODate);
    // One right of two, and a closing line that says so, for comparison with the file below.
    write({"honest", "petrov", "2026-12-24T09:00:00+03:00", {"1", "2"}, "finished"});
    // Put together by hand, because write() works out the closing line from the answers and the
    // two could never disagree.
    WriteBytes(
        usb(QStringLiteral("claim.jsonl")),
        journal::HeaderLine({QStringLiteral("claim"),
                             1,
                             QFileInfo(test_).fileName(),
                             {QStringLiteral("ivanov"), {}, QStringLiteral("lab-07")},
                             start}) +
            journal::QuestionLine({1, journal::LineDigest(Lines[0]), QStringLiteral("1"),
                                   QStringLiteral("1"), true}) +
            journal::QuestionLine({2, journal::LineDigest(Lines[1]), QStringLiteral("24"),
                                   QStringLiteral("2"), false}) +
            journal::FinishedLine(9007199254740992, 0, QStringLiteral("100%"), start.addSecs(60)));
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_TRUE(
        out_.contains(QStringLiteral("итог в файле не совпадает с ответами: в нём верно "
                                     "9007199254740992, неверно 0, доля 100%")))
        << out_.toStdString();
    // The honest attempt gets no such remark.
    EXPECT_EQ(out_.count(QStringLiteral("итог в файле не совпадает")), 1);
    // The answer lines of the doubtful file give one of two as well. A highest share of 100% would
    // mean its closing line had been believed.
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Наибольшая доля +50,0%$"))) << out_.toStdString();
}

TEST_F(ResultsCommandTest, SaysWhereItLookedWhenItFindsNoAttemptAndWritesNoReport) {
    write({"early", "early", "2026-12-20T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("отчёт.html"));
    options.from = QDate(2026, 12, 21);
    EXPECT_EQ(run(options), 1);
    EXPECT_FALSE(QFileInfo::exists(options.output));
    // Not taken from beside(), which would create the folder, while the message is expected to say
    // that it does not exist.
    const QString besideFolder =
        dir_.filePath(QFileInfo(test_).completeBaseName() + QStringLiteral(".results"));
    // The usb folder exists, so its line ends right after the path. The one attempt found lies
    // before the first day, and the message has to count it.
    for (const QString& expected :
         {QStringLiteral("не найдено"), besideFolder + QStringLiteral(" (её нет)\n"),
          dir_.filePath(QStringLiteral("usb")) + QStringLiteral("\n"),
          QStringLiteral("Попыток вне дней --from и --to: 1."), QStringLiteral("--journal")}) {
        EXPECT_TRUE(errors_.contains(expected)) << expected.toStdString() << '\n'
                                                << errors_.toStdString();
    }
}

// A full name that retitles and clears a terminal, and a file name with a
// line break, in every form of the report.
class HostileTextTest : public ResultsCommandTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileTextTest, ReachesNoOutputAsAControlCharacter) {
    // The 0x9B is added as a QChar because a hex escape takes in all hex digits after it: written
    // in the literal, it would swallow the 1 that follows.
    const QString name = QStringLiteral("\x1b]0;pwned\x07\x1b[2JИванов\x1b[31m ") + QChar(0x9B) +
                         QStringLiteral("1mИван\x7f\x01");
    write({"a", "ivanov", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished", name});
#ifdef _WIN32
    // No Windows file name holds a line break, nor the colon after it.
    const QString badName = QStringLiteral("bad kvt - всё хорошо.jsonl");
    const QString badShown = badName;
#else
    const QString badName = QStringLiteral("bad\nkvt: всё хорошо.jsonl");
    const QString badShown = QStringLiteral("bad kvt: всё хорошо.jsonl");
#endif
    // This file is skipped, which brings its name into the errors and makes the status 1.
    WriteBytes(usb(badName), "{\"format\":\"something else\"}\n");
    ResultsOptions options;
    // An empty parameter stands for the text report, which goes to the stream instead of a file.
    if (*GetParam()) options.output = dir_.filePath(QString::fromUtf8(GetParam()));
    EXPECT_EQ(run(options), 1);
    const QString output =
        options.output.isEmpty() ? out_ : QString::fromUtf8(FileBytes(options.output));
    EXPECT_TRUE(output.contains(QStringLiteral("Иванов Иван"))) << output.toStdString();
    // The text inside the title sequence has to go with it, not just the control characters around
    // it.
    EXPECT_FALSE(output.contains(QStringLiteral("pwned")));
    for (const QString& text : {output, errors_}) {
        // Line breaks are not in the list, as the report itself is made of lines. The exact
        // comparison below takes care of the one in the file name, which must be shown as a space.
        for (const QChar c : text) {
            EXPECT_FALSE(c == u'\x1b' || c == u'\x07' || c == u'\x7f' || c == u'\x01' ||
                         c.unicode() == 0x9B)
                << int(c.unicode());
        }
    }
    EXPECT_EQ(errors_, usb(badShown) + QStringLiteral(": это не файл попытки\n"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, HostileTextTest,
                         ::testing::Values("", "отчёт.html", "попытки.csv"), [](const auto& info) {
                             const std::string name = info.param;
                             // The names of parameterised tests may hold only plain letters,
                             // digits and underscores, so the extension is used and not the
                             // Cyrillic file name.
                             return name.empty() ? std::string("text")
                                                 : name.substr(name.rfind('.') + 1);
                         });

TEST_F(ResultsCommandTest, WritesASelfContainedPageWithItsPictures) {
    write({"a1", "ivanov", "2026-12-24T10:15:00+03:00", {"1", "24"}, "finished"});
    // Marking 2 alone where the key is 24 is wrong but still counts for answer 2. That answer then
    // has 2 of 2 and answer 4 has 1 of 2, the 100% and 50% looked for below; with several answers
    // allowed, the shares can add up to more than 100%.
    write({"a2", "petrov", "2026-12-24T10:20:00+03:00", {"3", "2"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("отчёт.html"));
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QString page = QString::fromUtf8(FileBytes(options.output));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("@page { size: A4")));
    EXPECT_EQ(page.count(QStringLiteral("<svg")), 3);  // the histogram and one a question
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Верхняя и нижняя группы</h2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Столица России?")));
    // Both keyed answers of question 2, each in a cell of its own with a tick.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<td class=\"n answer\">0%</td><td class=\"n answer key\">✓100%</td>"
                       "<td class=\"n answer\">0%</td><td class=\"n answer key\">✓50%</td>")))
        << page.toStdString();
    // With an output file given, nothing of the report goes to the stream.
    EXPECT_TRUE(out_.isEmpty());
}

TEST_F(ResultsCommandTest, WritesTheAttemptsAsASpreadsheetInTheOrderOfTheirStart) {
    write({"b", "late", "2026-12-24T11:00:00+03:00", {"2", nullptr}, "cut-short"});
    write({"a", "early", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("попытки.csv"));
    // The other spreadsheet tests leave this alone and get semicolons.
    options.delimiter = u',';
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QList<QByteArray> rows = FileBytes(options.output).split('\n');
    ASSERT_EQ(rows.size(), 4);  // the heading, two attempts and the end of the last line
    // The heading starts with the UTF-8 byte order mark, by which spreadsheet programs recognise
    // the encoding.
    EXPECT_TRUE(rows[0].startsWith("\xEF\xBB\xBF"));
    // The rows end in CR LF and were split at the LF, so the CR is still there.
    EXPECT_TRUE(rows[0].endsWith(",Замечания,Группа,1,2\r")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("early,")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(",1,1\r")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("late,")) << rows[2].toStdString();
    // A wrong answer is a 0, and a question not reached is an empty field that keeps the columns
    // in step.
    EXPECT_TRUE(rows[2].endsWith(",0,\r")) << rows[2].toStdString();
}

// The marks of the teacher's server have a column after the share in the
// text, the page and the spreadsheet, there only when an attempt has one.
TEST_F(ResultsCommandTest, TheMarksHaveAColumnOnlyWhenAnAttemptHasOne) {
    write({"a", "ivanov", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    write({"b", "petrov", "2026-12-24T10:05:00+03:00", {"1", nullptr}, "cut-short"});
    ResultsOptions page;
    page.output = dir_.filePath(QStringLiteral("отчёт.html"));
    ResultsOptions sheet;
    sheet.output = dir_.filePath(QStringLiteral("попытки.csv"));

    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Кандидат +Компьютер +Начало +Минут +Верно +Неверно "
                                             "+Доля +Итог$")))
        << out_.toStdString();
    EXPECT_FALSE(out_.contains(QStringLiteral("Оценка")));
    ASSERT_EQ(run(page), 0) << errors_.toStdString();
    EXPECT_TRUE(FileBytes(page.output).contains("<th>Доля</th><th>Итог</th>"));
    EXPECT_FALSE(QString::fromUtf8(FileBytes(page.output)).contains(QStringLiteral("Оценка")));
    ASSERT_EQ(run(sheet), 0) << errors_.toStdString();
    EXPECT_TRUE(FileBytes(sheet.output).contains(";Доля;Итог;Замечания;"));
    EXPECT_FALSE(QString::fromUtf8(FileBytes(sheet.output)).contains(QStringLiteral("Оценка")));

    // The two earlier files stay in place, so one mark among three attempts has to bring the
    // column into all the rows.
    write({"c",
           "sidorov",
           "2026-12-24T10:10:00+03:00",
           {"1", "2"},
           "finished",
           {},
           QStringLiteral("4")});
    ASSERT_EQ(run({}), 0) << errors_.toStdString();
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^Кандидат +Компьютер +Начало +Минут +Верно +Неверно "
                                             "+Доля +Оценка +Итог$")))
        << out_.toStdString();
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^sidorov +lab-07 +2026-12-24 10:10 +5 +1 +1 +50% "
                                             "+4 +завершена$")))
        << out_.toStdString();
    // Without a mark, the dash, as a figure with no meaning.
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^ivanov .* 100% +— +завершена$")))
        << out_.toStdString();
    // The first dash is the share, which an attempt cut short does not get even with a right
    // answer; the second is the mark.
    EXPECT_TRUE(HasLine(out_, QStringLiteral("^petrov .* — +— +прервана$"))) << out_.toStdString();

    ASSERT_EQ(run(page), 0) << errors_.toStdString();
    const QString html = QString::fromUtf8(FileBytes(page.output));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Доля</th><th>Оценка</th><th>Итог</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"n\">50%</td><td class=\"n\">4</td>")))
        << html.toStdString();

    ASSERT_EQ(run(sheet), 0) << errors_.toStdString();
    const QList<QByteArray> rows = FileBytes(sheet.output).split('\n');
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].contains(";Доля;Оценка;Итог;Замечания;")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("ivanov;")) << rows[1].toStdString();
    // In the spreadsheet a missing mark is an empty field and not the dash of the text report.
    EXPECT_TRUE(rows[1].contains(";100%;;завершена;")) << rows[1].toStdString();
    EXPECT_TRUE(rows[3].startsWith("sidorov;")) << rows[3].toStdString();
    EXPECT_TRUE(rows[3].contains(";1;1;50%;4;завершена;")) << rows[3].toStdString();
}

TEST_F(ResultsCommandTest, ANameThatLooksLikeAFormulaStaysTextInTheSpreadsheet) {
    write({"a", "=HYPERLINK(\"x\")", "2026-12-24T10:00:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("попытки.csv"));
    ASSERT_EQ(run(options), 0) << errors_.toStdString();
    const QList<QByteArray> rows = FileBytes(options.output).split('\n');
    ASSERT_GE(rows.size(), 2);
    // The apostrophe in front keeps the cell text. The quotes around the field and the doubled
    // ones inside are the usual CSV form for a value that contains quotes.
    EXPECT_TRUE(rows[1].startsWith("\"'=HYPERLINK(\"\"x\"\")\";")) << rows[1].toStdString();
}

TEST_F(ResultsCommandTest, LeavesNoFileWhenTheOutputCannotBeWritten) {
    write({"a", "ivanov", "2026-12-24T10:15:00+03:00", {"1", "24"}, "finished"});
    ResultsOptions options;
    options.output = dir_.filePath(QStringLiteral("нет такой папки/отчёт.html"));
    // A failed write has a status of its own, apart from the 1 for skipped files or no attempts.
    EXPECT_EQ(run(options), 2);
    EXPECT_TRUE(errors_.contains(QStringLiteral("не удалось записать")));
    EXPECT_FALSE(QFileInfo::exists(options.output));
}

}  // namespace
}  // namespace kvt::results
