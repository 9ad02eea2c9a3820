// The commands on files: round trips, check's report, show's sheet, and that
// nothing is written when a command fails.
#include "kvt/commands.h"

#include <QTemporaryDir>
#include <algorithm>

#include "banks/stored_test_file.h"
#include "banks/test_support/support.h"
#include "testfile/record.h"
#include "testfile/test_support/walk.h"

namespace kvt {
namespace {

using namespace banks::test_support;

// Encodes the record alone. The CR LF that ends a line of a test file is added raw by the callers,
// so a "\r\n" within a record is encoded with it and stays part of the question or answer.
QByteArray StoredLine(std::u32string_view plain) {
    return QByteArray::fromStdString(testfile::test_support::Stored(plain));
}

class CommandsTest : public ::testing::Test {
  protected:
    // Tests name their files through this, so everything they write lands in the temporary folder,
    // which goes when the fixture is destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A test file of plain records, each line ended by CR LF.
    QString testFile(const QString& name, std::initializer_list<std::u32string_view> records) {
        QByteArray bytes;
        for (const auto record : records) bytes += StoredLine(record) + "\r\n";
        WriteBytes(path(name), bytes);
        return path(name);
    }

    // The name has to be one that FindBankFormat knows, such as "csv" or "moodle-xml". The check
    // is an EXPECT because gtest's ASSERT macros return without a value and so can't stand in a
    // function that returns one.
    const BankFormat& format(const char* name) {
        const BankFormat* found = banks::FindBankFormat(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr);
        return *found;
    }

    QTemporaryDir dir_;
    QString out_;
    QString errors_;
    // Each stream keeps a pointer to its string, so the strings have to be declared first: members
    // are built in this order and destroyed in reverse. The streams append, so text from an
    // earlier call stays in the string until a test clears it.
    QTextStream out{&out_};
    QTextStream errors{&errors_};
};

// What each format can say: GIFT and Moodle XML have no multiple-answer
// question without a correct answer, Aiken no multiple answers or line breaks.
struct RoundTripCase {
    const char* format;
    // A plain record is the mode digit (0 for one correct answer, 1 for several), the question,
    // four answers and the key, with a "*" after each field but the mode. In
    // "1Чётные?*1*2*3*4*24*" the key 24 marks answers 2 and 4.
    std::vector<std::u32string_view> records;
};

class RoundTripTest : public CommandsTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripTest, ExportThenImportGivesBackTheSameBytes) {
    // Built here rather than with testFile, which takes an initializer_list and not a vector; the
    // bytes are also needed again for the comparison at the end.
    QByteArray bytes;
    for (const auto record : GetParam().records) bytes += StoredLine(record) + "\r\n";
    WriteBytes(path("in.kvt"), bytes);
    const BankFormat& bank = format(GetParam().format);
    // The import reads the bank that this export writes, so a failure here has to end the test.
    ASSERT_EQ(ExportTest(bank, path("in.kvt"), path("bank"), {}, errors), 0)
        << errors_.toStdString();
    ASSERT_EQ(ImportBank(bank, path("bank"), path("out.kvt"), {}, errors), 0)
        << errors_.toStdString();
    EXPECT_EQ(FileBytes(path("out.kvt")), bytes);
}

// The records hold what a format could lose: quotes, commas, semicolons, a line break, outer
// spaces, empty fields. "0****a*3*" has an empty question and three empty answers, and its key
// names the empty third one. In the second Aiken record the third answer is empty. In
// "0A*B*C*D*E*4*" the texts look like Aiken's own answer letters but are shifted by one: the
// correct answer "E" stands under the letter D.
INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"aiken",
                      {U"0Столица России?*Москва*Казань*Омск*Тверь*1*",
                       U"0Сколько будет 2 + 2?*3*4**5*2*", U"0A*B*C*D*E*4*"}},
        RoundTripCase{"csv",
                      {U"0Столица России?*Москва*Казань*Омск*Тверь*1*",
                       U"1Две\r\nстроки*\"в кавычках\"*a, b*c; d* x *24*", U"1Ни одного*a*b*c*d**",
                       U"0****a*3*"}},
        RoundTripCase{"gift",
                      {U"0Столица России?*Москва*Казань*Омск*Тверь*1*",
                       U"1Две\r\nстроки*\"в кавычках\"*a, b*c; d*x*24*", U"0****a*3*"}},
        RoundTripCase{"moodle-xml",
                      {U"0Столица России?*Москва*Казань*Омск*Тверь*1*",
                       U"1Две\r\nстроки*\"в кавычках\"*a, b*c; d* x *24*", U"0****a*3*"}}),
    [](const auto& info) {
        std::string name = info.param.format;
        // gtest takes only letters, digits and underscores in the name of a parameterized test, so
        // "moodle-xml" becomes "moodle_xml". Names must also be unique, so a second case for the
        // same format would need a suffix.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(CommandsTest, CheckReportsEveryDamagedLineAsCompilersDo) {
    // The second record has an empty key. With mode 1 that is a valid question with no correct
    // answer, so the file passes the check.
    const QString good = testFile("good.kvt", {U"0q*a*b*c*d*1*", U"1Кто?*a*b*c*d**"});
    QByteArray damaged = StoredLine(U"0q*a*b*c*d*1*") + "\r\n" +  // line 1: fine
                         "\r\n" +                                 // 2: empty
                         StoredLine(U"0ab") + "\xFC" + StoredLine(U"*b*c*d*e*1*") + "\r\n" +  // 3
                         StoredLine(U"0q*a*b") + "\r\n" +                                     // 4
                         StoredLine(U"7q*a*b*c*d*1*") + "\r\n" +                              // 5
                         StoredLine(U"0q*a*b*c*d*5*") + "\r\n" +                              // 6
                         StoredLine(U"1q*a*b*c*d*31*") + "\r\n" +                             // 7
                         StoredLine(U"0Пр?вет*a*b*c*d*1*") + "\r\n";                          // 8
    WriteBytes(path("damaged.kvt"), damaged);
    EXPECT_EQ(CheckTests({good}, out, errors), 0);
    EXPECT_TRUE(out_.isEmpty());
    // Status 1 means that something was found in a test, 0 that nothing was, and 2 below that a
    // file could not be read.
    EXPECT_EQ(CheckTests({good, path("damaged.kvt")}, out, errors), 1);
    const QString d = path("damaged.kvt");
    EXPECT_EQ(out_, d + ":2: пустая строка, в ней нет вопроса\n" + d +
                        ":3:4: байт 0xFC не расшифровывается\n" + d +
                        ":4: в строке 2 из пяти разделителей «*»: она кончается раньше ключа\n" +
                        d + ":5:1: режим «7» — не 0 и не 1\n" + d +
                        ":6: ключ «5» вопроса с одним ответом не называет ответ от 1 до 4\n" + d +
                        ":7: ключ «31» вопроса с несколькими ответами — не цифры от 1 до 4 по "
                        "возрастанию без повторов\n" +
                        d +
                        ":8:4: «?» внутри слова: возможно, здесь был знак, которого нет в "
                        "кодировке Windows-1251\n");
    // Findings are the result of a check and go to out; ShowTest, whose output is the sheet, sends
    // the same kind of message to errors.
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(CheckTests({good, path("missing.kvt")}, out, errors), 2);
    EXPECT_TRUE(errors_.contains(path("missing.kvt")));
}

TEST_F(CommandsTest, ShowPrintsTheTestWithOrWithoutTheKey) {
    const QString test = testFile(
        "t.kvt", {U"0Столица?*Москва*Казань\r\nи Омск*Тверь*Сочи*1*", U"1Чётные?*1*2*3*4*24*"});
    EXPECT_EQ(ShowTest(test, true, out, errors), 0);
    // The second line of an answer is indented by ten spaces, the width of "   [+] 1) ", so that
    // it starts under the answer's text.
    EXPECT_EQ(out_, QStringLiteral("1. Столица?\n"
                                   "   (один верный ответ)\n"
                                   "   [+] 1) Москва\n"
                                   "   [ ] 2) Казань\n"
                                   "          и Омск\n"
                                   "   [ ] 3) Тверь\n"
                                   "   [ ] 4) Сочи\n"
                                   "\n"
                                   "2. Чётные?\n"
                                   "   (несколько верных ответов)\n"
                                   "   [ ] 1) 1\n"
                                   "   [+] 2) 2\n"
                                   "   [ ] 3) 3\n"
                                   "   [+] 4) 4\n"));
    out_.clear();
    EXPECT_EQ(ShowTest(test, false, out, errors), 0);
    // No question or answer here holds a "[", so one in the output could come only from the key's
    // marks.
    EXPECT_FALSE(out_.contains(u'['));
    EXPECT_TRUE(out_.contains(QStringLiteral("   1) Москва\n")));
}

TEST_F(CommandsTest, ShowReportsADamagedLineAndGoesOn) {
    const QString test = testFile("t.kvt", {U"0q*a*b", U"0r*a*b*c*d*2*"});
    EXPECT_EQ(ShowTest(test, true, out, errors), 1);
    EXPECT_TRUE(out_.startsWith(QStringLiteral("1. r\n")));
    EXPECT_EQ(errors_,
              test + ":1: в строке 2 из пяти разделителей «*»: она кончается раньше ключа\n");
}

TEST_F(CommandsTest, AnImportWithRefusalsWritesNothingUnlessSkipping) {
    // A CSV row ends with the key and the mode, while a record begins with the mode:
    // "q,a,b,c,d,1,0" becomes "0q*a*b*c*d*1*". Row 2 has a "*" in its question and row 3 has mode
    // 0 without a key, so both are refused.
    WriteBytes(path("bank.csv"), QStringLiteral("q,a,b,c,d,1,0\nзвезда*,a,b,c,d,1,0\nr,a,b,c,d,,0\n"
                                                "s,a,b,c,d,2,0\n")
                                     .toUtf8());
    // Earlier contents show that a refused import leaves an existing file whole, neither emptied
    // nor replaced.
    WriteBytes(path("test.kvt"), "earlier");
    EXPECT_EQ(ImportBank(format("csv"), path("bank.csv"), path("test.kvt"), {}, errors), 1);
    EXPECT_EQ(FileBytes(path("test.kvt")), "earlier");
    const QString bank = path("bank.csv");
    EXPECT_EQ(errors_, bank + ":2: в тексте вопроса знак «*»: тестовый файл делит им поля\n" +
                           bank +
                           ":3: у вопроса с одним ответом не отмечен верный ответ\nkvt: файл " +
                           path("test.kvt") + " не записан\n");

    errors_.clear();
    ConvertOptions skipping;
    skipping.skipUnsupported = true;
    // With skipping, the same two refusals are still reported, now marked as skipped, but the
    // status is 0 and rows 1 and 4 replace the earlier contents.
    EXPECT_EQ(ImportBank(format("csv"), bank, path("test.kvt"), skipping, errors), 0);
    EXPECT_EQ(FileBytes(path("test.kvt")),
              StoredLine(U"0q*a*b*c*d*1*") + "\r\n" + StoredLine(U"0s*a*b*c*d*2*") + "\r\n");
    EXPECT_EQ(errors_,
              bank + ":2: в тексте вопроса знак «*»: тестовый файл делит им поля (пропущен)\n" +
                  bank + ":3: у вопроса с одним ответом не отмечен верный ответ (пропущен)\n" +
                  "kvt: вопросов записано: 2, пропущено: 2\n");
}

TEST_F(CommandsTest, AnImportOfNoQuestionWritesNothing) {
    // A bank of every format that holds nothing, or no question at all.
    const std::pair<const char*, const char*> emptyBanks[] = {
        {"csv", ""},
        {"csv", "question,answer1,answer2,answer3,answer4,correct,mode\n"},
        {"aiken", ""},
        {"gift", "\n// a comment\n"},
        {"moodle-xml", ""},
        {"moodle-xml", "<?xml version=\"1.0\"?>\n"},
        {"moodle-xml", "<?xml version=\"1.0\"?>\n<quiz>\n</quiz>\n"},
    };
    for (const auto& [name, bytes] : emptyBanks) {
        SCOPED_TRACE(std::string(name) + ": " + bytes);
        // Banks of one format share a file name, so each case overwrites the one before. All cases
        // aim at the same t.kvt, which must still be absent after each.
        const QString bank = path(QStringLiteral("пусто.%1").arg(QLatin1String(name)));
        WriteBytes(bank, bytes);
        errors_.clear();
        EXPECT_EQ(ImportBank(format(name), bank, path("t.kvt"), {}, errors), 1);
        EXPECT_FALSE(QFile::exists(path("t.kvt")));
        EXPECT_EQ(errors_,
                  QStringLiteral("kvt: в %1 нет ни одного вопроса, который можно записать в тест\n"
                                 "kvt: файл %2 не записан\n")
                      .arg(bank, path("t.kvt")));
    }

    // Every question skipped.
    const QString refused = path("refused.csv");
    WriteBytes(refused, "q*,a,b,c,d,1,0\nr,a,b,c,d,,0\n");
    ConvertOptions skipping;
    skipping.skipUnsupported = true;
    errors_.clear();
    // Skipping does not turn an empty result into a success: with both rows refused the status is
    // 1 and no file is made.
    EXPECT_EQ(ImportBank(format("csv"), refused, path("t.kvt"), skipping, errors), 1);
    EXPECT_FALSE(QFile::exists(path("t.kvt")));
    // Only the end is compared, because the messages about the two skipped rows come first.
    EXPECT_TRUE(errors_.endsWith(
        QStringLiteral("kvt: в %1 нет ни одного вопроса, который можно записать в тест\n"
                       "kvt: файл %2 не записан\n")
            .arg(refused, path("t.kvt"))))
        << errors_.toStdString();
}

TEST_F(CommandsTest, CheckReportsATestOfNoQuestion) {
    WriteBytes(path("empty.kvt"), "");
    WriteBytes(path("blank.kvt"), "\r\n");
    // A file of no bytes has no line to report, so it gets just the message about the whole test.
    // A lone CR LF is one empty line and gets both messages.
    EXPECT_EQ(CheckTests({path("empty.kvt"), path("blank.kvt")}, out, errors), 1);
    EXPECT_EQ(out_, path("empty.kvt") + ": в тесте нет ни одного вопроса\n" + path("blank.kvt") +
                        ":1: пустая строка, в ней нет вопроса\n" + path("blank.kvt") +
                        ": в тесте нет ни одного вопроса\n");
}

TEST_F(CommandsTest, ASheetIsTitledByItsTestUnlessTitledOnRequest) {
    const QString test = testFile("физика 9.kvt", {U"0q*a*b*c*d*1*"});
    ASSERT_EQ(ExportTest(format("html"), test, path("a.html"), {}, errors), 0);
    // The title is the file's name without its extension. The comparison is of bytes, so the page
    // has to be in the same encoding as this literal.
    EXPECT_TRUE(FileBytes(path("a.html")).contains("<h1>физика 9</h1>"));
    ConvertOptions titled;
    titled.writer.title = QStringLiteral("Контрольная <№1>");
    ASSERT_EQ(ExportTest(format("html"), test, path("b.html"), titled, errors), 0);
    // The angle brackets of a title have to arrive escaped, or the browser would take "<№1>" for
    // markup.
    EXPECT_TRUE(FileBytes(path("b.html")).contains("<title>Контрольная &lt;№1&gt;</title>"));
}

TEST_F(CommandsTest, AnExportOfADamagedTestWritesNothing) {
    const QString test = testFile("t.kvt", {U"0q*a*b*c*d*1*", U"0r*a*b*c*d*9*"});
    // The first record is sound, yet no file appears: one damaged line stops the whole export.
    EXPECT_EQ(ExportTest(format("csv"), test, path("out.csv"), {}, errors), 1);
    EXPECT_FALSE(QFile::exists(path("out.csv")));
    EXPECT_TRUE(errors_.startsWith(test + ":2: ключ «9»"));
}

TEST_F(CommandsTest, AMissingInputOrFolderEndsWithStatusTwo) {
    EXPECT_EQ(ImportBank(format("aiken"), path("none.txt"), path("t.kvt"), {}, errors), 2);
    const QString test = testFile("t.kvt", {U"0q*a*b*c*d*1*"});
    // The missing folder is not created for the output. Status 2 stands for files that can't be
    // read or written, as against 1 for faults in their contents.
    EXPECT_EQ(ExportTest(format("csv"), test, path("no/such/folder/out.csv"), {}, errors), 2);
    EXPECT_EQ(ShowTest(path("none.kvt"), true, out, errors), 2);
}

TEST_F(CommandsTest, ImportReadsWindows1251OrTheEncodingGiven) {
    // The bytes C4 E0 are "Да" in Windows-1251. In UTF-8, C4 opens a two-byte sequence that E0
    // can't continue, so the same file is refused below when that encoding is asked for.
    WriteBytes(path("bank.csv"), "\xC4\xE0?,a,b,c,d,1,0\r\n");
    ASSERT_EQ(ImportBank(format("csv"), path("bank.csv"), path("t.kvt"), {}, errors), 0);
    EXPECT_EQ(FileBytes(path("t.kvt")), StoredLine(U"0Да?*a*b*c*d*1*") + "\r\n");
    ConvertOptions utf8;
    utf8.encoding = InputEncoding::Utf8;
    EXPECT_EQ(ImportBank(format("csv"), path("bank.csv"), path("t.kvt"), utf8, errors), 1);
    // The whole of errors_ is compared without clearing it first, so this also shows that the
    // successful import above reported nothing.
    EXPECT_EQ(errors_, path("bank.csv") +
                           ":1: текст не в кодировке UTF-8 (другую задаёт --encoding)\n" +
                           "kvt: файл " + path("t.kvt") + " не записан\n");
}

}  // namespace
}  // namespace kvt
