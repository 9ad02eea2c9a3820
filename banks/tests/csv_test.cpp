// The csv format: RFC 4180 quoting, both separators, the header, refusals.
#include "banks/formats/csv.h"

#include "banks/input_text.h"
#include "banks/test_support/support.h"

namespace banks {
namespace {

using namespace test_support;

// One row of the reading table. The expected list holds what the reader gives in order, questions
// and refusals alike, each carrying the number of the line its record starts on.
struct CsvReadCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique within the table and
    // made of letters, digits or underscores.
    const char* name;
    QString text;
    std::vector<Read> expected;
};

class CsvReadTest : public ::testing::TestWithParam<CsvReadCase> {};

// Compares the whole list at once, so a missing record, a changed order, a wrong line number or a
// different refusal text all fail the case.
TEST_P(CsvReadTest, ReadsQuestionsAndRefusals) {
    StringInput input(GetParam().text);
    const auto reader = MakeCsvReader(input);
    EXPECT_EQ(ReadAll(*reader), GetParam().expected);
}

const QString Header = QStringLiteral("question,answer1,answer2,answer3,answer4,correct,mode\n");

INSTANTIATE_TEST_SUITE_P(
    Banks, CsvReadTest,
    ::testing::Values(
        CsvReadCase{"HeaderAndPlainFields",
                    Header + QStringLiteral("Столица?,Москва,Казань,Омск,Тверь,1,0\n"),
                    {{2,
                      QStringLiteral("Столица?"),
                      {QStringLiteral("Москва"), QStringLiteral("Казань"), QStringLiteral("Омск"),
                       QStringLiteral("Тверь")},
                      false,
                      {true, false, false, false}}}},
        CsvReadCase{"NoHeaderSeveralCorrectAndNone",
                    QStringLiteral("q,a,b,c,d,2 4,1\nr,a,b,c,d,,1\n"),
                    {{1, "q", {"a", "b", "c", "d"}, true, {false, true, false, true}},
                     {2, "r", {"a", "b", "c", "d"}, true, {}}}},
        CsvReadCase{
            "QuotedCommasQuotesAndLineBreaks",
            Header + QStringLiteral("\"a, b\",\"say \"\"hi\"\"\",\"two\nlines\",\"\",d,3,0\n"
                                    "next,a,b,c,d,4,0\n"),
            {{2,
              "a, b",
              {"say \"hi\"", "two\r\nlines", "", "d"},
              false,
              {false, false, true, false}},
             {4, "next", {"a", "b", "c", "d"}, false, {false, false, false, true}}}},
        CsvReadCase{"SemicolonsAsRussianSpreadsheetsWriteThem",
                    QStringLiteral("question;answer1;answer2;answer3;answer4;correct;mode\n"
                                   "Сколько, если 1,5 + 1,5?;3;\"2;5\";1;0;1;0\n"),
                    {{2,
                      QStringLiteral("Сколько, если 1,5 + 1,5?"),
                      {"3", "2;5", "1", "0"},
                      false,
                      {true, false, false, false}}}},
        CsvReadCase{"BlankLinesArePassedOverAndTheSeparatorTakenAfterThem",
                    QStringLiteral("\nq;a,b;c;d;e;1;0\n\n"),
                    {{2, "q", {"a,b", "c", "d", "e"}, false, {true, false, false, false}}}},
        CsvReadCase{
            "RefusalsWithTheirLines",
            Header + QStringLiteral("q,a,b,c,1,0\n"
                                    "q,a,b,c,d,e,1,0\n"
                                    "q,a,b,c,d,5,0\n"
                                    "q,a,b,c,d,1,2\n"
                                    "q,a,b,c,d,1,0\n"
                                    "\"open,a,b,c,d,1,0\n"),
            {Refused(2, QStringLiteral("в записи 6 полей, а нужно 7: вопрос, четыре ответа, "
                                       "верные, режим")),
             Refused(3, QStringLiteral("в записи 8 полей, а нужно 7: вопрос, четыре ответа, "
                                       "верные, режим")),
             Refused(4, QStringLiteral("поле correct «5» — не номера верных ответов от 1 до 4 "
                                       "через пробел, например «1 3»")),
             Refused(5, QStringLiteral("режим «2» — не 0 и не 1")),
             {6, "q", {"a", "b", "c", "d"}, false, {true, false, false, false}},
             Refused(7, QStringLiteral("кавычка поля не закрыта до конца файла"))}}),
    [](const auto& info) { return std::string(info.param.name); });

// The correct field: answer numbers separated by spaces, or none.
struct CorrectFieldCase {
    const char* name;
    // Put into the record as it stands, without quoting, so it must not hold a semicolon, a quote
    // or a line break.
    QString field;
    std::optional<std::array<bool, 4>> correct;  // nothing: refused
};

class CsvCorrectFieldTest : public ::testing::TestWithParam<CorrectFieldCase> {};

TEST_P(CsvCorrectFieldTest, TakesAnswerNumbersSeparatedBySpaces) {
    StringInput input(QStringLiteral("q;a;b;c;d;%1;1\n").arg(GetParam().field));
    const auto reader = MakeCsvReader(input);
    const std::vector<Read> read = ReadAll(*reader);
    // Stops the test here if the count is wrong, because read[0] is used below.
    ASSERT_EQ(read.size(), 1u);
    if (GetParam().correct) {
        EXPECT_FALSE(read[0].refused) << read[0];
        EXPECT_EQ(read[0].correct, *GetParam().correct);
    } else {
        EXPECT_EQ(read[0], Refused(1, QStringLiteral("поле correct «%1» — не номера верных "
                                                     "ответов от 1 до 4 через пробел, например "
                                                     "«1 3»")
                                          .arg(GetParam().field)));
    }
}

// Spaces may lead, trail and repeat: " 1  4 " marks the first and fourth answers. Digits without a
// space between them are not split, so "123" is refused and not taken as 1, 2 and 3. Numbers count
// from 1, which makes the zero in "0 2" a refusal of the whole field, although the 2 alone would
// do. An empty field is valid and marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvCorrectFieldTest,
    ::testing::Values(CorrectFieldCase{"One", "3", std::array{false, false, true, false}},
                      CorrectFieldCase{"SpacesAnywhere", " 1  4 ",
                                       std::array{true, false, false, true}},
                      CorrectFieldCase{"None", "", std::array{false, false, false, false}},
                      CorrectFieldCase{"DigitsRunTogether", "123", std::nullopt},
                      CorrectFieldCase{"Commas", "1,3", std::nullopt},
                      CorrectFieldCase{"NoAnswerZero", "0 2", std::nullopt},
                      CorrectFieldCase{"Letters", "A", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// One question written with the given separator, and the exact bytes of its record, CR LF
// included.
struct CsvWriteCase {
    const char* name;
    QChar separator;
    BankQuestion question;
    QByteArray expected;  // after the BOM and the header
};

class CsvWriteTest : public ::testing::TestWithParam<CsvWriteCase> {};

// The separator goes in through the options, and the same one builds the expected header, so each
// row checks header and record together.
TEST_P(CsvWriteTest, QuotesOnlyWhereNeeded) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before the writer puts anything into it; what is
    // written lands in bytes.
    buffer.open(QIODevice::WriteOnly);
    WriterOptions options;
    options.separator = GetParam().separator;
    const auto writer = MakeCsvWriter(buffer, options);
    // An empty result means that the question was not refused.
    EXPECT_EQ(writer->write(GetParam().question, 1), std::nullopt);
    // Called before the bytes are looked at, so that the output is complete when it is compared.
    EXPECT_TRUE(writer->finish());
    const QString sep = GetParam().separator;
    // QString::arg replaces every %1 in the string, so one call sets all six separators. The byte
    // order mark U+FEFF turns into three bytes in UTF-8, and header.size() counts them.
    const QByteArray header =
        (QStringLiteral("\uFEFFquestion%1answer1%1answer2%1answer3%1answer4%1correct%1mode\r\n")
             .arg(sep))
            .toUtf8();
    // Fatal on failure, since cutting off header.size() bytes below makes sense only when the
    // output really starts with that header.
    ASSERT_TRUE(bytes.startsWith(header));
    EXPECT_EQ(bytes.mid(header.size()), GetParam().expected);
}

// The same text is quoted or left bare depending on the separator: "x;y" stays bare between commas
// and is quoted between semicolons, while "1,5?" stays bare between semicolons. A quote inside a
// field is doubled, and an empty answer is written as nothing at all. The flags {true, false,
// true, false} become "1 3"; with no correct answer the field is empty, which gives the two
// semicolons in a row before the mode.
INSTANTIATE_TEST_SUITE_P(
    Questions, CsvWriteTest,
    ::testing::Values(
        CsvWriteCase{"Plain", u',',
                     Question("q", {"a", "b", "c", "d"}, false, {false, true, false, false}),
                     "q,a,b,c,d,2,0\r\n"},
        CsvWriteCase{"Quoted", u',',
                     Question("a, b", {"say \"hi\"", "two\nlines", "x;y", ""}, true,
                              {true, false, true, false}),
                     "\"a, b\",\"say \"\"hi\"\"\",\"two\r\nlines\",x;y,,1 3,1\r\n"},
        CsvWriteCase{"Semicolons", u';',
                     Question(QStringLiteral("1,5?"), {"x;y", "b", "c", "d"}, true, {}),
                     "1,5?;\"x;y\";b;c;d;;1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace banks

namespace banks {
namespace {

// A bare LF, a bare CR and a CR LF each come back as one CR LF, so "e\r\nf" must not gain a second
// break. The question is thus equal to the original only up to its line breaks.
TEST(CsvRoundTripTest, EveryLineBreakComesBackAsCrLf) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const auto writer = MakeCsvWriter(buffer, {});
    // Breaks sit in the question and in three answers, one of them next to quotes and a comma, so
    // quoting and line breaks are tried together.
    const BankQuestion question = test_support::Question(
        QStringLiteral("a\nb"), {"c\rd", "e\r\nf", "\"g\",\nh", ""}, true, {});
    ASSERT_EQ(writer->write(question, 1), std::nullopt);
    ASSERT_TRUE(writer->finish());
    // Writing has left the position at the end of the buffer. Closing it and opening it for
    // reading starts again from the first byte.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    DeviceInputText text(buffer, InputEncoding::Detect);
    const auto reader = MakeCsvReader(text);
    EXPECT_EQ(test_support::ReadAll(*reader),
              (std::vector<test_support::Read>{
                  {2, "a\r\nb", {"c\r\nd", "e\r\nf", "\"g\",\r\nh", ""}, true, {}}}));
}

}  // namespace
}  // namespace banks
