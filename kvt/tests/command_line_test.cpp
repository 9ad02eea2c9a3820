// The program itself: its help, its exit statuses and its output in UTF-8.
#include <QProcess>
#include <QTemporaryDir>

#include "banks/test_support/support.h"
#include "testfile/test_support/walk.h"

namespace kvt {
namespace {

using namespace banks::test_support;

// `out` is decoded as UTF-8, which can spoil the bytes of a stored test line; a test that compares
// such output uses outBytes.
struct Finished {
    int status;
    QString out;
    QString errors;
    QByteArray outBytes;
};

// Runs the program in `folder` with `input` on its standard input.
Finished Kvt(const QStringList& arguments, const QString& folder, const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KVT_PROGRAM), arguments);
    process.write(input);
    // Closed after the input so that a program reading "-" meets the end of it; left open, the
    // program would wait until the timeout below.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitCode(), QString::fromUtf8(out),
            QString::fromUtf8(process.readAllStandardError()), out};
}

// Makes a line as a test file holds it from its plain form: U"0Да?*a*b*c*d*2*" is mode 0, the
// question "Да?", the four answers and the key 2, with "*" after each field but the mode.
QByteArray StoredLine(std::u32string_view plain) {
    return QByteArray::fromStdString(testfile::test_support::Stored(plain)) + "\r\n";
}

// Writes the low byte of each unit first, whatever the byte order of the machine: "Д", U+0414,
// becomes 14 04.
QByteArray InUtf16Le(const QString& text) {
    QByteArray bytes;
    for (const QChar unit : text) {
        bytes += char(unit.unicode() & 0xFF);
        bytes += char(unit.unicode() >> 8);
    }
    return bytes;
}

// Each test gets its own folder with the same small files and runs the program inside it, so
// relative names work and the output of one test cannot reach another.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(dir_.filePath("t.kvt"), StoredLine(U"0Да?*a*b*c*d*2*"));
        WriteBytes(dir_.filePath("empty.kvt"), "");
        WriteBytes(dir_.filePath("empty.csv"), "");
        // Starts with the byte order mark FF FE. The import cases below read the file without
        // --encoding and expect a refusal when utf-8 is forced on it.
        WriteBytes(dir_.filePath("utf16.csv"),
                   "\xFF\xFE" + InUtf16Le(QStringLiteral("Да?,a,b,c,d,1,0\r\n")));
        // Several correct answers run together as "123": the import is expected to refuse them and
        // suggest the form "1 3".
        WriteBytes(dir_.filePath("digits.csv"), "q,a,b,c,d,123,1\n");
    }
    QTemporaryDir dir_;
};

TEST_F(CommandLineTest, HelpListsEveryCommandWithAnExample) {
    const Finished run = Kvt({"--help"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    // Fragments and not the full help, so its wording can change without breaking the test, while
    // a listed command or option that goes missing still does.
    for (const char* example :
         {"kvt show ", "kvt check ", "kvt import csv ", "kvt export aiken ", "--skip-unsupported",
          "--encoding", "--no-key", "--separator", "-o, --output", "--title", "utf-16le",
          "стандартный ввод", "kvt results ", "--journal", "--from", "--to", "--delimiter"}) {
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(example))) << example;
    }
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Использование: kvt ")) ||
                run.out.startsWith(QStringLiteral("Usage: kvt ")));
}

// The name becomes part of the test's name, so it has to be unique and without spaces. An empty
// errorsContain is found in any text and leaves only the status to check.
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

// The cases pin three statuses: 0 for a run that did its work, 1 for input that was read but gave
// a refusal, no question or no attempt, and 2 for a wrong command line or a file that cannot be
// opened. The results cases with a bad option name the existing t.kvt, because a missing test is
// reported before the options are looked at. "--journal ." is a real folder without attempts, so
// that run gets as far as looking for them.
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
        StatusCase{"ShowTwoTests", {"show", "t.kvt", "t.kvt"}, 2, QStringLiteral("один тест")},
        StatusCase{"ImportAFormatOnlyWritten",
                   {"import", "html", "t.kvt", "-o", "x"},
                   2,
                   QStringLiteral("только записывается")},
        StatusCase{"CheckATestOfNoQuestion", {"check", "empty.kvt"}, 1, {}},
        StatusCase{"ImportOfNoQuestion",
                   {"import", "csv", "empty.csv", "-o", "x.kvt"},
                   1,
                   QStringLiteral("нет ни одного вопроса")},
        StatusCase{"ImportUtf16", {"import", "csv", "utf16.csv", "-o", "x.kvt"}, 0, {}},
        StatusCase{"ImportUtf16AsUtf8",
                   {"import", "csv", "utf16.csv", "-o", "x.kvt", "--encoding", "utf-8"},
                   1,
                   QStringLiteral("utf16.csv:1: текст не в кодировке UTF-8")},
        StatusCase{"CorrectFieldOfDigitsRunTogether",
                   {"import", "csv", "digits.csv", "-o", "x.kvt"},
                   1,
                   QStringLiteral("например «1 3»")},
        StatusCase{"ResultsOfNoTest", {"results", "нет.kvt"}, 2, QStringLiteral("нет файла теста")},
        StatusCase{"ResultsFromNoDate",
                   {"results", "t.kvt", "--from", "24.12.2026"},
                   2,
                   QStringLiteral("не дата")},
        StatusCase{"ResultsIntoText",
                   {"results", "t.kvt", "-o", "x.txt"},
                   2,
                   QStringLiteral(".html или таблицу попыток .csv")},
        StatusCase{"ResultsBadDelimiter",
                   {"results", "t.kvt", "--delimiter", "|"},
                   2,
                   QStringLiteral("разделитель")},
        StatusCase{"ResultsFromNoFolder",
                   {"results", "t.kvt", "--journal", "нет"},
                   2,
                   QStringLiteral("нет папки нет")},
        StatusCase{"ResultsWithoutAttempts",
                   {"results", "t.kvt", "--journal", "."},
                   1,
                   QStringLiteral("попыток теста «t.kvt» не найдено")},
        StatusCase{"ResultsIncludingFlagged",
                   {"results", "t.kvt", "--journal", ".", "--include-flagged"},
                   1,
                   QStringLiteral("попыток теста «t.kvt» не найдено")},
        StatusCase{"ExportWithSemicolons",
                   {"export", "csv", "t.kvt", "-o", "x.csv", "--separator", ";"},
                   0,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, ShowWritesUtf8) {
    const Finished run = Kvt({"show", "t.kvt", "--no-key"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    // The Cyrillic compares equal only if the program wrote UTF-8, since Kvt decodes its output as
    // that.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("1. Да?\n   (один верный ответ)\n   1) a\n")))
        << run.out.toStdString();
}

TEST_F(CommandLineTest, ExportsWithTheSeparatorAsked) {
    ASSERT_EQ(
        Kvt({"export", "csv", "t.kvt", "-o", "x.csv", "--separator", ";"}, dir_.path()).status, 0);
    // The file begins with a byte order mark, and the mode, first in the stored line, comes last
    // here: key 2 and mode 0 end the row as "2;0".
    EXPECT_EQ(FileBytes(dir_.filePath("x.csv")),
              QStringLiteral("\uFEFFquestion;answer1;answer2;answer3;answer4;correct;mode\r\n"
                             "Да?;a;b;c;d;2;0\r\n")
                  .toUtf8());
}

TEST_F(CommandLineTest, ReadsStandardInputAndWritesStandardOutput) {
    const Finished imported =
        Kvt({"import", "csv", "-", "-o", "-"}, dir_.path(), QByteArray("Да?,a,b,c,d,2,0\r\n"));
    // Fatal, because the next step feeds this output back in as its input.
    ASSERT_EQ(imported.status, 0) << imported.errors.toStdString();
    EXPECT_EQ(imported.outBytes, StoredLine(U"0Да?*a*b*c*d*2*"));
    EXPECT_TRUE(imported.errors.isEmpty());

    const Finished shown = Kvt({"show", "-"}, dir_.path(), imported.outBytes);
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("1. Да?\n"))) << shown.out.toStdString();

    const Finished exported = Kvt({"export", "aiken", "t.kvt", "-o", "-"}, dir_.path());
    EXPECT_EQ(exported.status, 0);
    // Aiken names the answers by letters, so key 2 comes out as B.
    EXPECT_EQ(exported.out,
              QStringLiteral("Да?\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nANSWER: B\r\n\r\n"));
    // A "-" after -o has to mean the stream; taken as a name it would leave a file in the working
    // folder.
    EXPECT_FALSE(QFile::exists(dir_.filePath("-")));
}

TEST_F(CommandLineTest, WritesNothingToStandardOutputWhenAQuestionIsRefused) {
    // The first record is good and the second has 3 fields instead of 7. Even the good question
    // must not appear, so nothing may go to standard output until the whole input has been
    // accepted.
    const Finished run =
        Kvt({"import", "csv", "-", "-o", "-"}, dir_.path(), QByteArray("q,a,b,c,d,1,0\nr,a,b\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.outBytes.isEmpty());
    EXPECT_TRUE(run.errors.contains(QStringLiteral("-:2: в записи 3 полей")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("kvt: стандартный вывод не записан")));
}

TEST_F(CommandLineTest, SaysHowManyQuestionsWereWrittenAndSkipped) {
    const Finished run = Kvt({"import", "csv", "-", "-o", "x.kvt", "--skip-unsupported"},
                             dir_.path(), QByteArray("q,a,b,c,d,1,0\nr,a,b\ns,a,b,c,d,2,0\n"));
    EXPECT_EQ(run.status, 0);
    // Of q, r and s the middle record is incomplete, hence 2 written and 1 skipped. endsWith
    // leaves room for a message about the skipped one before the totals.
    EXPECT_TRUE(run.errors.endsWith(QStringLiteral("kvt: вопросов записано: 2, пропущено: 1\n")))
        << run.errors.toStdString();
    EXPECT_EQ(FileBytes(dir_.filePath("x.kvt")),
              StoredLine(U"0q*a*b*c*d*1*") + StoredLine(U"0s*a*b*c*d*2*"));
}

TEST_F(CommandLineTest, ChecksATestOfNoQuestion) {
    const Finished run = Kvt({"check", "t.kvt", "empty.kvt"}, dir_.path());
    // One test without questions sets the status of the whole run, while t.kvt, which has no
    // problem, adds no line to the output.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QStringLiteral("empty.kvt: в тесте нет ни одного вопроса\n"));
}

TEST_F(CommandLineTest, TitlesTheSheetAsAsked) {
    const Finished run =
        Kvt({"export", "html", "t.kvt", "-o", "-", "--title", "Зачёт"}, dir_.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("<h1>Зачёт</h1>")));
}

#ifndef _WIN32
// Under an address space of 300 MB a test reads as ever, and a line of 30 MB,
// within the limits of a line but past the memory left for its texts, is
// refused as a damaged file is instead of ending the program.
TEST_F(CommandLineTest, ALineTooLargeForTheMemoryLeftIsRefusedAsDamaged) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#endif
    QByteArray line = StoredLine(U"0Да?*a*b*c*d*2*");
    // Put in after the first stored byte, the mode, so the separators and the key stay as they
    // were and only the question grows. At four bytes a character its text alone takes 120 MB as
    // UTF-32.
    line.insert(1, QByteArray(30'000'000, '\xDB'));
    WriteBytes(dir_.filePath("large.kvt"), line);
    // The shell limits itself, then exec replaces it with the program, which keeps the limit and
    // gives its own exit status. The names go in as $0, $1 and $2, so the shell does not interpret
    // what is in them.
    const auto underLimit = [&](const QString& command, const QString& file) {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("ulimit -v 300000 && exec \"$0\" \"$1\" \"$2\""),
             QStringLiteral(KVT_PROGRAM), command, file});
        EXPECT_TRUE(process.waitForFinished(30000));
        return Finished{
            process.exitCode(), {}, QString::fromUtf8(process.readAllStandardError()), {}};
    };
    // A control run: if the small test failed under the limit too, the refusals below would prove
    // nothing about the long line.
    ASSERT_EQ(underLimit(QStringLiteral("check"), QStringLiteral("t.kvt")).status, 0);
    for (const QString& command : {QStringLiteral("check"), QStringLiteral("show")}) {
        const Finished finished = underLimit(command, QStringLiteral("large.kvt"));
        EXPECT_EQ(finished.status, 1) << command.toStdString();
        EXPECT_TRUE(finished.errors.contains(QStringLiteral("kvt: не хватило памяти")))
            << finished.errors.toStdString();
    }
}
#endif

}  // namespace
}  // namespace kvt
