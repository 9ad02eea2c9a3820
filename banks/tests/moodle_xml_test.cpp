/*
 * Checks the Moodle XML reader and writer: questions that must be read, questions refused one at a
 * time, damaged files, and texts written and then read back. Input is put together by small
 * builders with a known number of lines, because the line numbers expected in refusals are derived
 * from them. Reading gives a list of items, each with either a question or a refusal and its line,
 * so the tests settle the size of the list before they look inside. Writing gives the bytes along
 * with the refusals.
 */
#include "banks/formats/moodle_xml.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "banks/test_support/bank_test_support.h"

namespace banks {
namespace {

std::vector<ReadItem> ReadXml(const QString& text) { return ReadAll(MakeMoodleXmlReader, text); }

QString Quiz(const QString& questions) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n";
}

// The question text gets its line break here, while each answer has to bring its own.
QString Multichoice(const QString& questionText, const QString& single, const QString& answers) {
    return "<question type=\"multichoice\">\n<name><text>q</text></name>\n" + questionText +
           "\n<single>" + single + "</single>\n" + answers + "</question>\n";
}

// The name becomes the last part of the test's name, so it must be unique in its suite and hold
// nothing but letters, digits and underscores.
struct ReadCase {
    const char* name;
    QString xml;
    BankQuestion expected;
};

class MoodleXmlReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(MoodleXmlReadTest, ReadsTheQuestion) {
    const auto items = ReadXml(GetParam().xml);
    // An assertion, so that items[0] is not reached in an empty list. It also shows that the other
    // entries of a file, such as the category in the platform's export, give no item.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].question) << items[0].refusal.toStdString();
    EXPECT_EQ(*items[0].question, GetParam().expected);
}

// Nine lines long: the opening tag, name, text, single, four answers and the closing tag. The line
// numbers expected further down rest on that count. The answers without a fraction count as wrong.
const QString kGoodQuestion =
    Multichoice("<questiontext><text>Хороший</text></questiontext>", "true",
                "<answer fraction=\"100\"><text>а</text></answer>\n"
                "<answer><text>б</text></answer>\n"
                "<answer><text>в</text></answer>\n"
                "<answer><text>г</text></answer>\n");
// Must stay below kGoodQuestion: objects at namespace scope are initialised in the order of their
// definitions, so above it this would be built from a string not yet constructed.
const QString kGoodQuestionQuiz = Quiz(kGoodQuestion);

// The platform's own export: HTML in CDATA, feedback, grading settings.
const QString kPlatformExport = Quiz(
    "<!-- question: 0  -->\n"
    "  <question type=\"category\">\n"
    "    <category>\n      <text>$course$/top/Default for Course</text>\n    </category>\n"
    "    <info format=\"moodle_auto_format\">\n      <text></text>\n    </info>\n"
    "  </question>\n"
    "<!-- question: 101  -->\n"
    "  <question type=\"multichoice\">\n"
    "    <name>\n      <text>Grant's tomb</text>\n    </name>\n"
    "    <questiontext format=\"html\">\n"
    "      <text><![CDATA[<p dir=\"ltr\" style=\"text-align: left;\">Who is buried in "
    "<strong>Grant's</strong>\n      tomb?<br></p><p>Think&nbsp;twice &amp; answer.</p>]]></text>\n"
    "    </questiontext>\n"
    "    <generalfeedback format=\"html\">\n      <text><![CDATA[<p>General</p>]]></text>\n"
    "    </generalfeedback>\n"
    "    <defaultgrade>1.0000000</defaultgrade>\n    <penalty>0.3333333</penalty>\n"
    "    <hidden>0</hidden>\n    <idnumber></idnumber>\n"
    "    <single>true</single>\n    <shuffleanswers>true</shuffleanswers>\n"
    "    <answernumbering>abc</answernumbering>\n"
    "    <correctfeedback format=\"html\">\n      <text>Your answer is correct.</text>\n"
    "    </correctfeedback>\n"
    "    <answer fraction=\"0\" format=\"html\">\n      <text><![CDATA[<p>Grant</p>]]></text>\n"
    "      <feedback format=\"html\">\n        <text><![CDATA[<p>No</p>]]></text>\n"
    "      </feedback>\n    </answer>\n"
    "    <answer fraction=\"100\" format=\"html\">\n      <text>&lt;p&gt;no one&lt;/p&gt;</text>\n"
    "      <feedback format=\"html\">\n        <text>Yes</text>\n      </feedback>\n    </answer>\n"
    "    <answer fraction=\"0\" format=\"html\">\n      <text>Napoleon</text>\n    </answer>\n"
    "    <answer fraction=\"0\">\n      <text>Churchill &amp;amp; Co</text>\n    </answer>\n"
    "  </question>\n");

// In the export, a line break with its indent inside HTML becomes one space, while a new paragraph
// becomes CR LF; the br right before a paragraph's end adds no line. Escaped HTML reads like
// CDATA, and a doubly escaped ampersand is undone twice, once as XML and once as HTML. With
// several answers, marks of 50, -100, 50 and 0 give correct, wrong, correct, wrong. A text with no
// format loses its tags but keeps its line breaks, plain_text keeps both, and markdown comes back
// as written. A single of "1" means the same as "true".
INSTANTIATE_TEST_SUITE_P(
    Questions, MoodleXmlReadTest,
    testing::Values(
        ReadCase{"PlatformExport", kPlatformExport,
                 Question("Who is buried in Grant's tomb?\r\nThink twice & answer.",
                          {"Grant", "no one", "Napoleon", "Churchill & Co"}, false,
                          {false, true, false, false})},
        ReadCase{"ByteOrderMark", QString(QChar(0xFEFF)) + kGoodQuestionQuiz,
                 Question("Хороший", {"а", "б", "в", "г"}, false, {true, false, false, false})},
        ReadCase{"MultipleAnswers",
                 Quiz(Multichoice("<questiontext format=\"plain_text\"><text>Какие города — "
                                  "столицы?</text></questiontext>",
                                  "false",
                                  "<answer fraction=\"50\"><text>Москва</text></answer>\n"
                                  "<answer fraction=\"-100\"><text>Тверь</text></answer>\n"
                                  "<answer fraction=\"50\"><text>Минск</text></answer>\n"
                                  "<answer fraction=\"0\"><text>Псков</text></answer>\n")),
                 Question("Какие города — столицы?", {"Москва", "Тверь", "Минск", "Псков"}, true,
                          {true, false, true, false})},
        ReadCase{"AutoFormatKeepsLineBreaks",
                 Quiz(Multichoice(
                     "<questiontext><text>Строка один\nстрока &lt;b&gt;два&lt;/b&gt;"
                     "</text></questiontext>",
                     "1",
                     "<answer fraction=\"100\" format=\"plain_text\"><text>a &lt;b&gt;\n"
                     "  c</text></answer>\n"
                     "<answer fraction=\"0\" format=\"markdown\"><text>**b**</text></answer>\n"
                     "<answer fraction=\"0\" format=\"moodle_auto_format\"><text>c\nd"
                     "</text></answer>\n"
                     "<answer fraction=\"0\"><text>&#1044;&#x434;</text></answer>\n")),
                 Question("Строка один\r\nстрока два", {"a <b>\r\n  c", "**b**", "c\r\nd", "Дд"},
                          false, {true, false, false, false})}),
    [](const auto& info) { return std::string(info.param.name); });

// The question begins with its attributes, because the test itself writes the start of the opening
// tag, and it ends with the closing tag and a line break.
struct RefusalCase {
    const char* name;
    QString question;  // put between two good questions
    QString message;   // found in the refusal
};

class MoodleXmlRefusalTest : public testing::TestWithParam<RefusalCase> {};

// A refusal names the line of its <question> and the reader goes on.
TEST_P(MoodleXmlRefusalTest, RefusesWithTheLineAndReadsOn) {
    // The break inside the opening tag puts its start and its end on different lines, so a reader
    // that reports where the tag ends fails the test.
    const QString xml =
        Quiz(kGoodQuestion + "<question\n    " + GetParam().question + kGoodQuestion);
    const int line = static_cast<int>(Quiz(kGoodQuestion).count(u'\n'));
    const auto items = ReadXml(xml);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].question);
    EXPECT_FALSE(items[1].question);
    EXPECT_EQ(items[1].line, line);
    EXPECT_TRUE(items[1].refusal.contains(GetParam().message)) << items[1].refusal.toStdString();
    // The good question after the refused one shows that the refusal consumed its own question and
    // no more.
    EXPECT_TRUE(items[2].question);
}

// Types other than multichoice are refused with the type quoted in the message. The last two cases
// do have the right type: one has three answers where four are needed, the other gives 50 to a
// second answer although single is true.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MoodleXmlRefusalTest,
    testing::Values(
        RefusalCase{"TrueFalse",
                    "type=\"truefalse\">\n<questiontext><text>Верно?</text></questiontext>\n"
                    "<answer fraction=\"100\"><text>true</text></answer>\n"
                    "<answer fraction=\"0\"><text>false</text></answer>\n</question>\n",
                    "«truefalse»"},
        RefusalCase{
            "ShortAnswer",
            "type=\"shortanswer\"><answer fraction=\"100\"><text>x</text></answer></question>\n",
            "«shortanswer»"},
        RefusalCase{"ThreeAnswers",
                    "type=\"multichoice\"><answer fraction=\"100\"><text>x</text></answer>"
                    "<answer><text>y</text></answer><answer><text>z</text></answer></question>\n",
                    "Ответов в вопросе: 3"},
        RefusalCase{"FractionalMarkInSingleAnswer",
                    "type=\"multichoice\"><single>true</single>"
                    "<answer fraction=\"100\"><text>x</text></answer>"
                    "<answer fraction=\"50\"><text>y</text></answer><answer><text>z</text></answer>"
                    "<answer><text>w</text></answer></question>\n",
                    "часть балла"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoodleXmlReadTest, EndsAtDamagedXmlWithItsLine) {
    const struct {
        QString xml;
        int line;
        QString message;
    } cases[] = {
        {Quiz(kGoodQuestion) + "", 0, ""},
        {"<?xml version=\"1.0\"?>\n<quiz>\n" + kGoodQuestion + "<question>\n</answer>\n</quiz>\n",
         13, "Ошибка в XML"},
        {"<?xml version=\"1.0\"?>\n<quiz>\n" + kGoodQuestion, 11, "обрывается"},
        {"<?xml version=\"1.0\"?>\n<html><body/></html>\n", 2, "не файл вопросов"},
        {"это не XML\n", 1, "Ошибка в XML"},
    };
    for (const auto& [xml, line, message] : cases) {
        SCOPED_TRACE(xml.toStdString());
        const auto items = ReadXml(xml);
        ASSERT_FALSE(items.empty());
        // An empty message marks the undamaged control case, whose last item has to be a question;
        // its line is not compared.
        if (message.isEmpty()) {
            EXPECT_TRUE(items.back().question);
            continue;
        }
        EXPECT_FALSE(items.back().question);
        EXPECT_EQ(items.back().line, line);
        EXPECT_TRUE(items.back().refusal.contains(message)) << items.back().refusal.toStdString();
    }
}

// Blank text, or a declaration with just a comment, gives neither a question nor a refusal, unlike
// a file that breaks off after its root element has opened.
TEST(MoodleXmlReadTest, AnInputOfNoElementIsABankOfNoQuestion) {
    for (const QString& xml : {QString(), QStringLiteral("\n  \n"),
                               QStringLiteral("<?xml version=\"1.0\"?>\n<!-- пусто -->\n")}) {
        SCOPED_TRACE(xml.toStdString());
        EXPECT_TRUE(ReadXml(xml).empty());
    }
}

// Lines are read as the reader needs them, not all at once.
TEST(MoodleXmlReadTest, ReadsTheInputAsItGoes) {
    QString xml = Quiz(kGoodQuestion + kGoodQuestion);
    StringInput input(xml);
    const auto reader = MakeMoodleXmlReader(input);
    ASSERT_TRUE(reader->next());
    const int questionLines = static_cast<int>(kGoodQuestion.count(u'\n'));
    EXPECT_LE(input.lineNumber(), 2 + questionLines + 1);
    ASSERT_TRUE(reader->next());
    EXPECT_FALSE(reader->next());
}

// A refused question leaves no trace in the output, yet the quiz element around it is still
// written. The character \a has code 7, the number named in its refusal.
TEST(MoodleXmlWriteTest, RefusesWhatTheFormatCannotSay) {
    const Written written =
        WriteAll(MakeMoodleXmlWriter,
                 {Question("Нет верных", {"а", "б", "в", "г"}, true, {false, false, false, false}),
                  Question("Звонок \a", {"а", "б", "в", "г"}, false, {true, false, false, false}),
                  Question("Два верных", {"а", "б", "в", "г"}, false, {true, false, true, false})});
    ASSERT_EQ(written.refusals.size(), 3u);
    EXPECT_TRUE(written.refusals[0].contains("без верного ответа"));
    EXPECT_TRUE(written.refusals[1].contains("кодом 7"));
    EXPECT_TRUE(written.refusals[2].contains("верных ответов 2"));
    EXPECT_FALSE(written.bytes.contains("<question"));
    EXPECT_TRUE(written.bytes.contains("<quiz"));
}

// Three correct answers get 100 / 3 = 33.33333 each and the wrong one gets -100. With a single
// correct answer the marks are 100 and three zeros. The closing quote in the patterns keeps "0"
// and "100" from matching longer numbers.
TEST(MoodleXmlWriteTest, SharesTheMarkAmongCorrectAnswers) {
    const Written written =
        WriteAll(MakeMoodleXmlWriter,
                 {Question("Три", {"а", "б", "в", "г"}, true, {true, false, true, true}),
                  Question("Один", {"а", "б", "в", "г"}, false, {false, true, false, false})});
    const QString xml = QString::fromUtf8(written.bytes);
    EXPECT_EQ(xml.count("fraction=\"33.33333\""), 3);
    EXPECT_EQ(xml.count("fraction=\"-100\""), 1);
    EXPECT_EQ(xml.count("fraction=\"100\""), 1);
    EXPECT_EQ(xml.count("fraction=\"0\""), 3);
    EXPECT_EQ(xml.count("<single>false</single>"), 1);
    EXPECT_EQ(xml.count("<single>true</single>"), 1);
    EXPECT_TRUE(xml.contains("<text>Вопрос 2</text>"));
}

TEST(MoodleXmlRoundTripTest, ReadsBackWhatItWrote) {
    std::vector<BankQuestion> questions = TrickyQuestions();
    // The line break is already CR LF, the form the reader returns, so whole questions can be
    // compared. The answers hold what escaping could spoil: outer spaces, the end mark of a CDATA
    // section, an entity meant literally and a bare angle bracket.
    questions.push_back(Question("Переводы строк\r\nиз Windows",
                                 {"  пробелы по краям  ", "]]> и ]]>", "&amp;", "<"}, false,
                                 {false, true, false, false}));
    const Written written = WriteAll(MakeMoodleXmlWriter, questions);
    ASSERT_TRUE(written.refusals.empty());
    const auto items = ReadXml(QString::fromUtf8(written.bytes));
    ASSERT_EQ(items.size(), questions.size());
    for (std::size_t at = 0; at < items.size(); ++at) {
        ASSERT_TRUE(items[at].question) << items[at].refusal.toStdString();
        EXPECT_EQ(*items[at].question, questions[at]);
    }
}

// CR LF, a lone CR and a lone LF each count as one break. The file holds no CR at all, and the
// reader turns every break into CR LF.
TEST(MoodleXmlRoundTripTest, WritesEveryKindOfLineBreakAsOne) {
    const Written written = WriteAll(
        MakeMoodleXmlWriter,
        {Question("a\r\nb\rc\nd", {"1", "2", "3", "4"}, false, {true, false, false, false})});
    EXPECT_FALSE(written.bytes.contains('\r'));
    const auto items = ReadXml(QString::fromUtf8(written.bytes));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].question->text, "a\r\nb\r\nc\r\nd");
}

TEST(MoodleXmlWriteTest, IsWellFormedForXmllint) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed (package libxml2-utils)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("bank.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteAll(MakeMoodleXmlWriter, TrickyQuestions()).bytes);
    // Closing flushes the buffered bytes, so the other process finds the complete file.
    file.close();
    QProcess lint;
    lint.start(xmllint, {"--noout", file.fileName()});
    // Also false when the program could not be started, so the exit status and code are read only
    // after a real run.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace banks
