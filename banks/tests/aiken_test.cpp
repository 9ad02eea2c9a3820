// The aiken format: both answer forms, ANSWER:, refusals with their lines.
#include "banks/formats/aiken.h"

#include "banks/test_support/support.h"

namespace banks {
namespace {

using namespace test_support;

// One input text and everything the reader must give for it, questions and refusals in the order
// they come.
struct AikenReadCase {
    // Becomes part of the test's name, so it must be unique within the suite and made only of
    // characters googletest accepts there.
    const char* name;
    QString text;
    std::vector<Read> expected;
};

class AikenReadTest : public ::testing::TestWithParam<AikenReadCase> {};

TEST_P(AikenReadTest, ReadsQuestionsAndRefusals) {
    // The reader is made over this input, so the input is declared first and outlives it.
    StringInput input(GetParam().text);
    const auto reader = MakeAikenReader(input);
    // With a reader as its one argument this is the ReadAll of test_support, which reads until
    // next() gives nothing. Comparing whole vectors also catches a missing, extra or misplaced
    // item, and a refusal is compared by its line and printed text.
    EXPECT_EQ(ReadAll(*reader), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, AikenReadTest,
    ::testing::Values(
        // The example of the format's own documentation.
        AikenReadCase{
            "DotsAndParentheses",
            QStringLiteral("What is the correct answer to this question?\n"
                           "A. Is it this one?\n"
                           "B. Maybe this answer?\n"
                           "C. Possibly this one?\n"
                           "D. Must be this one!\n"
                           "ANSWER: D\n"
                           "\n"
                           "Which LMS has the most quiz import formats?\n"
                           "A) Moodle\n"
                           "B) ATutor\n"
                           "C) Claroline\n"
                           "D) Blackboard\n"
                           "ANSWER: A\n"),
            {{1,
              "What is the correct answer to this question?",
              {"Is it this one?", "Maybe this answer?", "Possibly this one?", "Must be this one!"},
              false,
              {false, false, false, true}},
             {8,
              "Which LMS has the most quiz import formats?",
              {"Moodle", "ATutor", "Claroline", "Blackboard"},
              false,
              {true, false, false, false}}}},
        AikenReadCase{"CyrillicWithoutBlankLinesSpacesAroundLines",
                      QStringLiteral("Столица России?\n  A. Москва\nB. Казань\nC. Омск\nD. Тверь \n"
                                     "ANSWER: A\nВторой?\nA. 1\nB. 2\nC. 3\nD. 4\nANSWER: B\n"),
                      {{1,
                        QStringLiteral("Столица России?"),
                        {QStringLiteral("Москва"), QStringLiteral("Казань"), QStringLiteral("Омск"),
                         QStringLiteral("Тверь")},
                        false,
                        {true, false, false, false}},
                       {7,
                        QStringLiteral("Второй?"),
                        {"1", "2", "3", "4"},
                        false,
                        {false, true, false, false}}}},
        AikenReadCase{
            "RefusalsWithTheirLines",
            QStringLiteral("Three?\nA. a\nB. b\nC. c\nANSWER: A\n\n"
                           "Five?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: E\n\n"
                           "Key?\nA. a\nB. b\nC. c\nD. d\nANSWER: F\n\n"
                           "Order?\nA. a\nC. c\nB. b\nD. d\nANSWER: A\n\n"
                           "No key?\nA. a\nB. b\nC. c\nD. d\n\n"
                           "Fine?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n"),
            {Refused(1, QStringLiteral("у вопроса 3 ответов, а тестовый файл хранит четыре")),
             Refused(7, QStringLiteral("у вопроса 5 ответов, а тестовый файл хранит четыре")),
             Refused(15, QStringLiteral("ANSWER: «F» — не буква от A до D")),
             Refused(22, QStringLiteral("ответ C стоит не по порядку букв")),
             Refused(29, QStringLiteral("после вопроса нет строки ANSWER:")),
             {35, "Fine?", {"a", "b", "c", "d"}, false, {false, false, true, false}}}},
        AikenReadCase{
            "QuestionOnTwoLines",
            QStringLiteral("First line\nsecond line\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n\n"
                           "Next?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n"),
            {Refused(1, QStringLiteral("вопрос занимает больше одной строки")),
             {9, "Next?", {"a", "b", "c", "d"}, false, {false, true, false, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the written form byte by byte: CR LF after each line, a blank line after the question, and
// the third flag turned into the letter C. The empty third answer still gets its line, "C. " with
// the space, so the letters stay in sequence.
TEST(AikenWriteTest, WritesDotsAndTheKeyLetter) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const auto writer = MakeAikenWriter(buffer, {});
    // An empty optional means that the question was not refused.
    EXPECT_EQ(writer->write(Question(QStringLiteral("Столица?"), {"a", "b", "", "d"}, false,
                                     {false, false, true, false}),
                            1),
              std::nullopt);
    // Called before the bytes are compared, so that they are those of a finished bank.
    EXPECT_TRUE(writer->finish());
    EXPECT_EQ(
        bytes,
        QStringLiteral("Столица?\r\nA. a\r\nB. b\r\nC. \r\nD. d\r\nANSWER: C\r\n\r\n").toUtf8());
}

// A question the writer must refuse and the exact text of that refusal.
struct AikenRefusalCase {
    const char* name;
    BankQuestion question;
    QString refusal;
};

class AikenWriteRefusalTest : public ::testing::TestWithParam<AikenRefusalCase> {};

// The refusal has to come before any output: a question refused halfway would leave a fragment in
// the bank that a reader takes for part of the next question.
TEST_P(AikenWriteRefusalTest, RefusesWhatTheFormatCannotSayAndWritesNothing) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const auto writer = MakeAikenWriter(buffer, {});
    // If the writer accepted the question, the left side would be an empty optional, which equals
    // no text, so the test would fail.
    EXPECT_EQ(RefusalTextOf(writer->write(GetParam().question, 1)), GetParam().refusal);
    EXPECT_TRUE(bytes.isEmpty());
}

// The questions break one rule each. The first has a single correct answer and is refused for its
// multiAnswer flag alone. "b\nc" would spread over two lines, and "A. q" has the form of an answer
// line. The space after "b" would be lost, as the reading tests expect "D. Тверь " to come back
// without its last space; that refusal counts answers from 1, so index 1 is answer 2.
INSTANTIATE_TEST_SUITE_P(
    Questions, AikenWriteRefusalTest,
    ::testing::Values(
        AikenRefusalCase{"Multiple",
                         Question("q", {"a", "b", "c", "d"}, true, {true, false, false, false}),
                         QStringLiteral("в формате aiken нет вопросов с несколькими ответами")},
        AikenRefusalCase{
            "LineBreak", Question("q", {"a", "b\nc", "c", "d"}, false, {true, false, false, false}),
            QStringLiteral("в формате aiken тексты занимают одну строку, а здесь их больше")},
        AikenRefusalCase{"QuestionLikeAnAnswer",
                         Question("A. q", {"a", "b", "c", "d"}, false, {true, false, false, false}),
                         QStringLiteral("в формате aiken такой текст вопроса прочтётся иначе")},
        AikenRefusalCase{"SpaceAroundAnAnswer",
                         Question("q", {"a", "b ", "c", "d"}, false, {true, false, false, false}),
                         QStringLiteral("в формате aiken пробелы по краям ответа 2 пропадут")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace banks
