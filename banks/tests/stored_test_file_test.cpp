// Bank questions into stored lines and back, and input text in its encodings.
#include "banks/stored_test_file.h"

#include "banks/test_support/support.h"
#include "testfile/record.h"
#include "testfile/test_support/walk.h"

namespace banks {
namespace {

using namespace test_support;

using testfile::test_support::Stored;

// The stored line opens with 1 for a question with multiple answers, then come the text and the
// four answers, with a star after each, and the numbers of the correct answers counted from 1: the
// second and fourth give 24.
TEST(StoreQuestionTest, StoresEveryLineBreakAsCrLfAndReadsItBackSo) {
    const BankQuestion question = Question(QStringLiteral("Две\nстроки"), {"a", "b", "c", "d"},
                                           true, {false, true, false, true});
    std::string line;
    ASSERT_EQ(StoreQuestion(question, line), std::nullopt);
    EXPECT_EQ(line, Stored(U"1Две\r\nстроки*a*b*c*d*24*"));
    const BankQuestion back =
        ToBankQuestion(testfile::ReadStoredQuestion(line, testfile::LineCheck));
    // The text comes back with CR LF where the question had a lone LF, so the fields are compared
    // one by one instead of the whole question.
    EXPECT_EQ(back.text, QStringLiteral("Две\r\nстроки"));
    EXPECT_EQ(back.answers, question.answers);
    EXPECT_EQ(back.correct, question.correct);
    EXPECT_TRUE(back.multiAnswer);
}

TEST(StoreQuestionTest, AMultipleAnswerQuestionMayHaveNoCorrectAnswer) {
    std::string line;
    EXPECT_EQ(StoreQuestion(Question("q", {"a", "b", "c", "d"}, true, {}), line), std::nullopt);
    // With nothing marked, the field of correct numbers is empty, which leaves two stars at the
    // end.
    EXPECT_EQ(line, Stored(U"1q*a*b*c*d**"));
}

// The refusal is the complete message, compared for equality.
struct RefusalCase {
    const char* name;
    BankQuestion question;
    QString refusal;
};

class StoreQuestionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StoreQuestionRefusalTest, RefusesWhatATestFileCannotHold) {
    // Filled beforehand to show that a refusal leaves the caller's line as it was.
    std::string line = "untouched";
    EXPECT_EQ(RefusalTextOf(StoreQuestion(GetParam().question, line)), GetParam().refusal);
    EXPECT_EQ(line, "untouched");
}

// Each question has one defect. Messages count answers from 1, so the star in "b*" is reported for
// answer 2. No correct answer is refused here because the question takes a single one; with
// multiple answers it is stored. The long text has 40000 characters, well over the limit of 32766.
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

}  // namespace
}  // namespace banks
