// Bank questions into stored lines and back, and input text in its encodings.
#include "kvt/stored_test.h"

#include "kvt/input_text.h"
#include "kvt/tests/support.h"
#include "testfile/record.h"
#include "testfile/tests/walk.h"

namespace kvt {
namespace {

using namespace test_support;

using testfile::test_support::Stored;

// Turns bank questions into the line a test file stores and reads one back, and decodes input
// bytes into lines. StoreQuestion fills the line and returns nothing when it succeeds, or returns
// the reason for a refusal and leaves the line alone; both outcomes are checked, the refusals
// through a table with their full wording. A second table runs bytes through DeviceInputText, with
// the encoding detected or forced. This first test shows that a round trip keeps the answers and
// the key but not a bare line feed, which comes back as CR LF.
TEST(StoreQuestionTest, StoresEveryLineBreakAsCrLfAndReadsItBackSo) {
    const BankQuestion question = Question(QStringLiteral("Две\nстроки"), {"a", "b", "c", "d"},
                                           true, {false, true, false, true});
    std::string line;
    ASSERT_EQ(StoreQuestion(question, line), std::nullopt);
    EXPECT_EQ(line, Stored(U"1Две\r\nстроки*a*b*c*d*24*"));
    const BankQuestion back =
        ToBankQuestion(testfile::ReadStoredQuestion(line, testfile::LineCheck));
    EXPECT_EQ(back.text, QStringLiteral("Две\r\nстроки"));
    EXPECT_EQ(back.answers, question.answers);
    EXPECT_EQ(back.correct, question.correct);
    EXPECT_TRUE(back.multiAnswer);
}

TEST(StoreQuestionTest, AMultipleAnswerQuestionMayHaveNoCorrectAnswer) {
    std::string line;
    EXPECT_EQ(StoreQuestion(Question("q", {"a", "b", "c", "d"}, true, {}), line), std::nullopt);
    // With no correct answer the key is an empty field, so the line ends in two stars. A question
    // with a single answer is refused in the same state, as a case below shows.
    EXPECT_EQ(line, Stored(U"1q*a*b*c*d**"));
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
struct RefusalCase {
    const char* name;
    BankQuestion question;
    QString refusal;
};

class StoreQuestionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StoreQuestionRefusalTest, RefusesWhatATestFileCannotHold) {
    // Any text will do here, as long as a refusal can be seen to leave it as it was.
    std::string line = "untouched";
    EXPECT_EQ(StoreQuestion(GetParam().question, line), GetParam().refusal);
    EXPECT_EQ(line, "untouched");
}

// Each case breaks one rule and is otherwise in order, so the message cannot come from another
// check. Answers are counted from 1 in the messages: the star in the second one is reported for
// answer 2.
INSTANTIATE_TEST_SUITE_P(
    Questions, StoreQuestionRefusalTest,
    ::testing::Values(
        RefusalCase{"Star",
                    Question("q", {"a", "b*", "c", "d"}, false, {true, false, false, false}),
                    QStringLiteral("в тексте ответа 2 знак «*»: тестовый файл делит им поля")},
        RefusalCase{
            "OutsideTheCodePage",
            Question(QStringLiteral("Ā?"), {"a", "b", "c", "d"}, false,
                     {true, false, false, false}),
            QStringLiteral(
                "в тексте вопроса знак «Ā» (U+0100), которого нет в кодировке Windows-1251")},
        RefusalCase{"ControlCode",
                    Question("q", {"a", "b", "c", QStringLiteral("\x01")}, false,
                             {true, false, false, false}),
                    QStringLiteral("в тексте ответа 4 управляющий знак с кодом 1, тестовый файл не "
                                   "может его хранить")},
        RefusalCase{"SingleWithoutCorrect", Question("q", {"a", "b", "c", "d"}, false, {}),
                    QStringLiteral("у вопроса с одним ответом не отмечен верный ответ")},
        RefusalCase{"SingleWithTwoCorrect",
                    Question("q", {"a", "b", "c", "d"}, false, {true, true, false, false}),
                    QStringLiteral("у вопроса с одним ответом отмечено несколько верных ответов")},
        RefusalCase{"TooLong",
                    Question(QString(40000, u'x'), {"a", "b", "c", "d"}, false,
                             {true, false, false, false}),
                    QStringLiteral("вопрос длиннее 32766 знаков, редактор его не загрузит")}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes come from C strings, which end at the first zero byte, so a case cannot hold one
// without giving its length.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
    InputEncoding encoding;
    QStringList lines;
};

class InputEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(InputEncodingTest, DecodesLinesInTheirEncoding) {
    // QBuffer needs an array it may change, and the parameter is const. The copy has to outlive
    // the buffer, which keeps a pointer to it.
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DeviceInputText input(buffer, GetParam().encoding);
    QStringList lines;
    while (const auto line = input.readLine()) lines.push_back(*line);
    EXPECT_EQ(lines, GetParam().lines);
    // A last line without a line break counts, and a break at the very end adds no empty line:
    // "no\n" closes a text of two lines.
    EXPECT_EQ(input.lineNumber(), lines.size());
}

// The same bytes D0 94 are one letter when detected as UTF-8 and two when Windows-1251 is forced.
// A single D0 at the end is half a letter, which is enough to have the whole input read as
// Windows-1251. Under forced UTF-8 there is no such way out, and each of the two bad bytes becomes
// a replacement character.
INSTANTIATE_TEST_SUITE_P(
    Files, InputEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8",
                     "\xD0\x94\xD0\xB0\r\nno\n",
                     InputEncoding::Detect,
                     {QStringLiteral("Да"), "no"}},
        EncodingCase{"Utf8WithBom",
                     "\xEF\xBB\xBF\xD0\x94\xD0\xB0\nlast",
                     InputEncoding::Detect,
                     {QStringLiteral("Да"), "last"}},
        // Longer than the chunks it is checked in, with letters across their borders.
        EncodingCase{"LongUtf8",
                     QByteArray("x") + QString(70000, QChar(u'Д')).toUtf8(),
                     InputEncoding::Detect,
                     {u'x' + QString(70000, QChar(u'Д'))}},
        EncodingCase{"Windows1251WhenNotUtf8",
                     "\xC4\xE0\r\n\xB9",
                     InputEncoding::Detect,
                     {QStringLiteral("Да"), QStringLiteral("№")}},
        EncodingCase{"Utf8CutShortIsWindows1251",
                     "ok\n\xD0",
                     InputEncoding::Detect,
                     {"ok", QStringLiteral("Р")}},
        EncodingCase{
            "Windows1251Forced", "\xD0\x94", InputEncoding::Windows1251, {QStringLiteral("Р”")}},
        EncodingCase{
            "Utf8Forced", "\xC4\xE0", InputEncoding::Utf8, {QStringLiteral("\uFFFD\uFFFD")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseEncodingNameTest, KnowsTheUsualSpellings) {
    EXPECT_EQ(ParseEncodingName("UTF-8"), InputEncoding::Utf8);
    EXPECT_EQ(ParseEncodingName("cp1251"), InputEncoding::Windows1251);
    EXPECT_EQ(ParseEncodingName("Windows-1251"), InputEncoding::Windows1251);
    // An encoding that is not supported gives an empty result and does not fall back to detection.
    EXPECT_EQ(ParseEncodingName("koi8-r"), std::nullopt);
}

}  // namespace
}  // namespace kvt
