/*
 * Runs GIFT text through the reader and questions through the writer, and compares the results
 * with expected questions, refusals and bytes. Reading goes through ReadGift, which returns a list
 * of items; an item carries a starting line and either a question or the text of a refusal. Two
 * tables drive the reading tests: one for texts that give exactly one question, the other for
 * texts that must be refused between two good neighbours. Writing goes through WriteAll, which
 * collects the output bytes and the refusals separately. The round trips join both halves by
 * handing the written bytes, decoded as UTF-8, back to ReadGift.
 */
#include "banks/formats/gift.h"

#include <gtest/gtest.h>

#include "banks/test_support/bank_test_support.h"

namespace banks {
namespace {

// Hands the factory itself to ReadAll, which makes the reader over the text and collects its
// items.
std::vector<ReadItem> ReadGift(const QString& text) { return ReadAll(MakeGiftReader, text); }

// A text holding one question and the question it must give, compared in full: text, answers in
// their order, mode and correct flags.
struct ReadCase {
    const char* name;
    QString gift;
    BankQuestion expected;
};

// The rows settle how marks are read. A question with "=" has a single correct answer. One with
// weights and no "=" allows several: positive weights such as %50% are correct, %-100% and %0% are
// wrong, and so is a "~" without a weight beside weighted ones. Three weights of 33.33333 add up
// to 99.99999 and are still accepted, so the total must not be compared with 100 exactly. Answers
// in the middle of a sentence leave "_____" in their place.
class GiftReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(GiftReadTest, ReadsTheQuestion) {
    const auto items = ReadGift(GetParam().gift);
    // Both checks are fatal because the lines after them index the list and dereference the
    // question. The refusal text is printed to show why a question was not read.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].question) << items[0].refusal.toStdString();
    EXPECT_EQ(*items[0].question, GetParam().expected);
}

// The examples of the format's own documentation, with a fourth answer where
// they have three.
INSTANTIATE_TEST_SUITE_P(
    Documentation, GiftReadTest,
    testing::Values(
        ReadCase{
            "TitleCommentsAndFeedback",
            "// question: 1 name: Grant's tomb\n"
            "::Question title\n:: Who's buried in Grant's tomb?{\n"
            "=no one\n#Correct!\n~Grant\n#A response to wrong answer1\n"
            "~Napoleon\n~Churchill # nobody\n}\n",
            Question("Who's buried in Grant's tomb?", {"no one", "Grant", "Napoleon", "Churchill"},
                     false, {true, false, false, false})},
        ReadCase{"AnswersOnOneLine",
                 "::Q2:: What's between orange and green in the rainbow?\n"
                 "{ =yellow # right; good! ~red # wrong, it's yellow ~blue # wrong, it's yellow "
                 "~green}",
                 Question("What's between orange and green in the rainbow?",
                          {"yellow", "red", "blue", "green"}, false, {true, false, false, false})},
        ReadCase{
            "MultipleAnswersByWeight",
            "What two people are entombed in Grant's tomb? {\n"
            "   ~%-100%No one\n   ~%50%Grant\n   ~%50%Grant's wife\n   ~%-100%Grant's father\n}",
            Question("What two people are entombed in Grant's tomb?",
                     {"No one", "Grant", "Grant's wife", "Grant's father"}, true,
                     {false, true, true, false})},
        ReadCase{"MissingWord",
                 "Moodle costs {~lots of money =nothing ~a small amount ~a fortune} to download.",
                 Question("Moodle costs _____ to download.",
                          {"lots of money", "nothing", "a small amount", "a fortune"}, false,
                          {false, true, false, false})},
        ReadCase{"EscapedEquals",
                 "Which answer equals 5? {\n~ \\= 2 + 2\n= \\= 2 + 3\n~ \\= 2 + 4\n~ \\= 1 + 1\n}",
                 Question("Which answer equals 5?", {"= 2 + 2", "= 2 + 3", "= 2 + 4", "= 1 + 1"},
                          false, {false, true, false, false})},
        ReadCase{"ThirdsAndUnweightedWrongAnswers",
                 "Какие числа простые? {~%33.33333%2 ~%33.33333%3 ~%33.33333%5 ~9}",
                 Question("Какие числа простые?", {"2", "3", "5", "9"}, true,
                          {true, true, true, false})},
        ReadCase{"HtmlFormat",
                 "[html]<p>Что <b>выделено</b>?</p><p>Вторая&nbsp;строка</p>{"
                 "=[html]жирный &lt;b&gt; ~курсив ~[plain]<i> ~[moodle]строка\nвторая}",
                 Question("Что выделено?\r\nВторая строка",
                          {"жирный <b>", "курсив", "<i>", "строка\r\nвторая"}, false,
                          {true, false, false, false})}),
    [](const auto& info) { return std::string(info.param.name); });

// The written escape \n and a real line break inside a question both end up as CR LF. Spaces and
// tabs around each line are dropped, a comment line in the middle of a question vanishes without
// leaving an empty line, and a "~" with nothing after it counts as an empty answer, keeping the
// total at four. Escaped marks do not split answers: "~f\~g" is the one answer "f~g".
INSTANTIATE_TEST_SUITE_P(
    Texts, GiftReadTest,
    testing::Values(
        ReadCase{
            "AllEscapes",
            "Escapes \\~ \\= \\# \\{ \\} \\: \\\\ and\\nline break {=\\{a\\} ~b\\#c ~d\\:e ~f\\~g}",
            Question("Escapes ~ = # { } : \\ and\r\nline break", {"{a}", "b#c", "d:e", "f~g"},
                     false, {true, false, false, false})},
        ReadCase{"QuestionOnSeveralLines",
                 "  Первая строка вопроса  \n\tвторая строка\n// комментарий внутри\n{\n"
                 "=да\n~нет\n~\n~может быть\n}",
                 Question("Первая строка вопроса\r\nвторая строка", {"да", "нет", "", "может быть"},
                          false, {true, false, false, false})},
        ReadCase{"MultipleWithNoCorrectAnswer", "Ни одного? {~%-100%а ~%-100%б ~%0%в ~г}",
                 Question("Ни одного?", {"а", "б", "в", "г"}, true, {false, false, false, false})},
        ReadCase{"ByteOrderMark", QString(QChar(0xFEFF)) + "::Q::Вопрос {=а ~б ~в ~г}",
                 Question("Вопрос", {"а", "б", "в", "г"}, false, {true, false, false, false})},
        ReadCase{"LineEndingsCrLf", "Вопрос\r\n{=а\r\n~б\r\n~в\r\n~г}\r\n",
                 Question("Вопрос", {"а", "б", "в", "г"}, false, {true, false, false, false})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GiftReadTest, GivesEachQuestionWithTheLineItStartsOn) {
    const auto items = ReadGift(
        "// Банк вопросов\n"
        "$CATEGORY: $course$/Физика\n"
        "\n"
        "::Q1::Первый? {=а ~б ~в ~г}\n"
        "\n\n"
        "// второй вопрос\n"
        "Второй\n"
        "{=а ~б ~в ~г}\n"
        "   \n"
        "Третий {~%50%а ~%50%б ~%-100%в ~%-100%г}");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].line, 4);
    EXPECT_EQ(items[0].question->text, "Первый?");
    EXPECT_EQ(items[1].line, 8);
    EXPECT_EQ(items[1].question->text, "Второй");
    EXPECT_EQ(items[2].line, 11);
    // Two weights of 50 with no "=" make this a question with several correct answers.
    EXPECT_TRUE(items[2].question->multiAnswer);
}

// Lines are read as the reader needs them, not all at once.
TEST(GiftReadTest, ReadsTheInputAsItGoes) {
    StringInput input("Первый {=а ~б ~в ~г}\n\nВторой {=а ~б ~в ~г}\n");
    const auto reader = MakeGiftReader(input);
    ASSERT_TRUE(reader->next());
    EXPECT_EQ(input.lineNumber(), 2);
    ASSERT_TRUE(reader->next());
    // The line break after the last question must not turn into another item.
    EXPECT_FALSE(reader->next());
}

struct RefusalCase {
    const char* name;
    QString gift;
    // Only a fragment of the message, so the wording around it may change without breaking the
    // test.
    QString message;  // found in the refusal
};

// Each row is placed between two good questions, so a refusal that eats its neighbour or ends the
// reading shows up as well.
class GiftRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Every refusal names the line its question starts on, and the reader goes on
// with the next question.
TEST_P(GiftRefusalTest, RefusesWithTheLineAndReadsOn) {
    const auto items = ReadGift("Верный {=а ~б ~в ~г}\n\n// отказ\n" + GetParam().gift +
                                "\n\nПосле {=а ~б ~в ~г}");
    // A row has to yield exactly one refusal however many lines it covers; a second item from its
    // remains would make four.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].question);
    EXPECT_FALSE(items[1].question);
    EXPECT_EQ(items[1].line, 4);
    EXPECT_TRUE(items[1].refusal.contains(GetParam().message)) << items[1].refusal.toStdString();
    // Fatal, since the next line dereferences the question.
    ASSERT_TRUE(items[2].question);
    EXPECT_EQ(items[2].question->text, "После");
}

// The kind of question is told from what stands in the braces: T or F, a leading "#", "->" pairs,
// answers marked with "=" alone, or nothing. Each gets its own message instead of a general one. A
// question with choices must have exactly four answers, so both three and five are refused, with
// the count named. A partial weight beside "=" is refused too, because a single-answer question
// cannot give part of the mark.
INSTANTIATE_TEST_SUITE_P(
    Refusals, GiftRefusalTest,
    testing::Values(
        RefusalCase{"TrueFalse", "Grant is buried in Grant's tomb.{F}", "верно или неверно"},
        RefusalCase{"TrueFalseWithFeedback", "The sun rises in the east.{T#yes}",
                    "верно или неверно"},
        RefusalCase{"ShortAnswer", "Who's buried in Grant's tomb?\n{=no one =nobody}",
                    "кратким ответом"},
        RefusalCase{"Matching", "Match the following.{\n=Canada -> Ottawa\n=Italy -> Rome\n}",
                    "на соответствие"},
        RefusalCase{"Numerical", "When was Ulysses S. Grant born?{#1822:5}", "Числовой"},
        RefusalCase{"Essay", "Write a short biography of Dag Hammarskjöld. {}", "эссе"},
        RefusalCase{"TextWithoutAnswers",
                    "You can use your pencil and paper for these next questions.", "описание"},
        RefusalCase{"ThreeAnswers", "Who's buried in Grant's tomb?{~Grant ~Jefferson =no one}",
                    "Ответов в вопросе: 3"},
        RefusalCase{"FiveAnswers", "Пять?\n{=а ~б ~в ~г ~д}", "Ответов в вопросе: 5"},
        RefusalCase{"UnclosedBrace", "Открыта {=а ~б ~в ~г", "не закрыта"},
        RefusalCase{"UnclosedTitle", "::Название без конца {=а ~б ~в ~г}", "не закрыто"},
        RefusalCase{"FractionalMarkInSingleAnswer", "Частично? {=а ~%50%б ~в ~г}", "часть балла"},
        RefusalCase{"UnreadableWeight", "Вес? {~%много%а ~б ~в ~г}", "Вес ответа"}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged input gives refusals, never a crash or a question made up.
TEST(GiftReadTest, RefusesDamagedInputWithoutMakingUpQuestions) {
    // Each text is cut off or malformed at a different point: openings without an end, a lone
    // backslash, empty weights, broken tags and entities. The one with eight answers is well
    // formed in its marks but has no question text and too many answers.
    for (const QString gift :
         {"{", "}", "::", "::::", "\\", "a\\", "{~%", "{~%50", "{=", "{~}", "::a::{", "{#", "{->}",
          "{~%%}", "~=#{}", "{ ~a ~b ~c ~d ~e ~f ~g ~h }", "[html]<p", "{=[html]<p ~&#x; ~&}"}) {
        // Adds the text to any failure message; without it the loop would not show which input
        // failed.
        SCOPED_TRACE(gift.toStdString());
        const auto items = ReadGift(gift);
        // One item is expected even for "}" or "::::", so damaged text is reported and not
        // silently passed over.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].line, 1);
        EXPECT_FALSE(items[0].question);
        EXPECT_FALSE(items[0].refusal.isEmpty());
    }
}

// The writer shares 100 among the correct answers: two get %50% each, three get %33.33333% each,
// and each wrong one gets %-100%. A single-answer question uses "=" and "~" without weights.
// Special characters such as ":", "{" and "#" are escaped both in questions and in answers. Each
// question gets a title with its number and ends with a blank line, which the reader needs to tell
// it from the next.
TEST(GiftWriteTest, WritesSingleAndWeightedMultipleAnswers) {
    const Written written = WriteAll(
        MakeGiftWriter,
        {Question("Столица?", {"Москва", "Тверь", "Псков", "Тула"}, false,
                  {true, false, false, false}),
         Question("Два: {a} и b:c", {"а", "б=", "в#", "г~"}, true, {false, true, false, true}),
         Question("Три", {"а", "б", "в", "г"}, true, {true, true, true, false})});
    EXPECT_TRUE(written.refusals.empty());
    EXPECT_EQ(
        QString::fromUtf8(written.bytes),
        "::Вопрос 1::Столица? {\n\t=Москва\n\t~Тверь\n\t~Псков\n\t~Тула\n}\n\n"
        "::Вопрос 2::Два\\: \\{a\\} и b\\:c {\n\t~%-100%а\n\t~%50%б\\=\n\t~%-100%в\\#\n"
        "\t~%50%г\\~\n}\n\n"
        "::Вопрос 3::Три {\n\t~%33.33333%а\n\t~%33.33333%б\n\t~%33.33333%в\n\t~%-100%г\n}\n\n");
}

// A text with "<" gets [plain] so that it is not taken for markup. The answer "[x]" gets it as
// well, since a bracket at the start is where a format name stands. An ampersand alone does not
// call for the mark, as "a & b" shows.
TEST(GiftWriteTest, MarksTextsWithHtmlCharactersAsPlain) {
    const Written written =
        WriteAll(MakeGiftWriter, {Question("Верно ли, что a < b?", {"да", "нет", "[x]", "a & b"},
                                           false, {true, false, false, false})});
    EXPECT_TRUE(QString::fromUtf8(written.bytes)
                    .startsWith("::Вопрос 1::[plain]Верно ли, что a < b? {\n\t=да\n\t~нет\n"
                                "\t~[plain][x]\n\t~a & b\n}"));
}

// Two combinations are refused: several answers allowed but none correct, and a single answer
// allowed but two marked. The reader does accept a question with no correct answer when its
// weights say so; the refusal belongs to the writer alone.
TEST(GiftWriteTest, RefusesWhatGiftCannotSay) {
    const Written written =
        WriteAll(MakeGiftWriter,
                 {Question("Нет верных", {"а", "б", "в", "г"}, true, {false, false, false, false}),
                  Question("Один из двух", {"а", "б", "в", "г"}, false, {true, true, false, false}),
                  Question("Можно", {"а", "б", "в", "г"}, false, {false, false, false, true})});
    // Fatal because both refusals are indexed below. They come in the order of the questions.
    ASSERT_EQ(written.refusals.size(), 2u);
    EXPECT_TRUE(written.refusals[0].contains("без верного ответа"));
    EXPECT_TRUE(written.refusals[1].contains("верных ответов 2"));
    // Nothing of a refused question is written.
    EXPECT_FALSE(written.bytes.contains("Нет верных"));
    // A refused question keeps its number, so the first one written is titled 3 and not 1.
    EXPECT_TRUE(QString::fromUtf8(written.bytes).startsWith("::Вопрос 3::Можно {"));
}

// Any refusal ends the test before the comparison, so every question from TrickyQuestions must be
// one that GIFT can express: exactly one correct answer when single, at least one when multiple.
TEST(GiftRoundTripTest, ReadsBackWhatItWrote) {
    const std::vector<BankQuestion> questions = TrickyQuestions();
    const Written written = WriteAll(MakeGiftWriter, questions);
    ASSERT_TRUE(written.refusals.empty());
    const auto items = ReadGift(QString::fromUtf8(written.bytes));
    // With equal sizes, one index can serve both lists in the loop.
    ASSERT_EQ(items.size(), questions.size());
    for (std::size_t at = 0; at < items.size(); ++at) {
        ASSERT_TRUE(items[at].question) << items[at].refusal.toStdString();
        EXPECT_EQ(*items[at].question, questions[at]);
    }
}

// CR LF, a lone CR and a lone LF each count as one break, so the four letters come back on four
// lines with no empty line between them.
TEST(GiftRoundTripTest, WritesEveryKindOfLineBreakAsOne) {
    const Written written = WriteAll(
        MakeGiftWriter,
        {Question("a\r\nb\rc\nd", {"1", "2", "3", "4"}, false, {true, false, false, false})});
    const auto items = ReadGift(QString::fromUtf8(written.bytes));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].question->text, "a\r\nb\r\nc\r\nd");
}

}  // namespace
}  // namespace banks
