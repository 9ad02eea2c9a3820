// The rules of a conversion: what is written, what is a problem at which
// line, and when nothing may be written.
#include "banks/bank_conversion.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <array>
#include <vector>

#include "banks/stored_test_file.h"

namespace banks {
namespace {

// The result is dereferenced at once, so the name must be one that FindBankFormat knows.
const BankFormat& Format(const char* name) { return *FindBankFormat(QString::fromLatin1(name)); }

// Two Aiken questions around one that a test cannot hold (a "*" in its text).
const QByteArray MixedAiken = QByteArrayLiteral(
    "First?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n\n"
    "Star * here?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n\n"
    "Third?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n");

// What one import leaves behind: its outcome, the problems in the order they were reported, and
// the bytes of the test.
struct Imported {
    Conversion conversion;
    std::vector<BankProblem> problems;
    QByteArray test;
};

// The bank is taken by value because QBuffer needs a byte array it may change, while MixedAiken is
// constant.
Imported Import(const char* format, QByteArray bank, bool skip,
                InputEncoding encoding = InputEncoding::Detect) {
    QBuffer input(&bank);
    input.open(QIODevice::ReadOnly);
    Imported result;
    QBuffer output(&result.test);
    output.open(QIODevice::WriteOnly);
    result.conversion = ImportBank(Format(format), input, encoding, output, skip,
                                   [&](const BankProblem& p) { result.problems.push_back(p); });
    return result;
}

TEST(BankConversion, RefusedQuestionEndsWithoutWritingUnlessSkipping) {
    const Imported strict = Import("aiken", MixedAiken, false);
    EXPECT_EQ(strict.conversion.end, ConversionEnd::Refused);
    ASSERT_EQ(strict.problems.size(), 1u);
    EXPECT_EQ(strict.problems[0].line, 8);
    EXPECT_EQ(strict.problems[0].refusal.cause, RefusalCause::StarInText);

    const Imported skipping = Import("aiken", MixedAiken, true);
    EXPECT_EQ(skipping.conversion.end, ConversionEnd::Written);
    EXPECT_EQ(skipping.conversion.written, 2);
    EXPECT_EQ(skipping.conversion.refused, 1);
    EXPECT_EQ(skipping.test.count("\r\n"), 2);
}

// Skipping is on, yet the only question is refused, so the end is NoQuestion and not Written.
TEST(BankConversion, BankOfNoQuestionIsNoTest) {
    const Imported empty =
        Import("aiken", "Star * here?\nA. a\nB. b\nC. c\nD. d\nANSWER: B\n", true);
    EXPECT_EQ(empty.conversion.end, ConversionEnd::NoQuestion);
    EXPECT_EQ(empty.conversion.refused, 1);
}

TEST(BankConversion, LineNotInEncodingEndsAtIt) {
    // Windows-1251 bytes read as UTF-8 from the third line on.
    const Imported read =
        Import("aiken", QByteArrayLiteral("Q?\nA. a\n\xcf\xf0\nC. c\n"), true, InputEncoding::Utf8);
    EXPECT_EQ(read.conversion.end, ConversionEnd::NotText);
    // Stops the test here if there is no fault, since the next line dereferences it.
    ASSERT_TRUE(read.conversion.fault);
    EXPECT_EQ(read.conversion.fault->line, 3);
}

// A test of a multiple-answer question on line 1 and a single-answer one.
QByteArray TwoQuestionTest() {
    QByteArray test;
    QBuffer output(&test);
    output.open(QIODevice::WriteOnly);
    const auto writer = MakeTestFileWriter(output);
    const std::array<QString, 4> Answers{QStringLiteral("a"), QStringLiteral("b"),
                                         QStringLiteral("c"), QStringLiteral("d")};
    BankQuestion multiple{QStringLiteral("Which?"), Answers, true, {true, true, false, false}};
    BankQuestion single{QStringLiteral("One?"), Answers, false, {false, true, false, false}};
    // False here means no refusal, so both questions are known to be in the test.
    EXPECT_FALSE(writer->write(multiple, 1));
    EXPECT_FALSE(writer->write(single, 2));
    return test;
}

TEST(BankConversion, ExportListsWhatTheFormatCannotSay) {
    for (const bool skip : {false, true}) {
        // Built anew in each round, so that both start from the same bytes.
        QByteArray test = TwoQuestionTest();
        QBuffer input(&test);
        input.open(QIODevice::ReadOnly);
        QByteArray aiken;
        QBuffer output(&aiken);
        output.open(QIODevice::WriteOnly);
        std::vector<BankProblem> problems;
        const Conversion exported =
            ExportTest(Format("aiken"), input, output, {}, skip,
                       [&](const BankProblem& p) { problems.push_back(p); });
        EXPECT_EQ(exported.end, skip ? ConversionEnd::Written : ConversionEnd::Refused);
        EXPECT_EQ(exported.written, 1);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, 1);
        EXPECT_EQ(problems[0].refusal.cause, RefusalCause::AikenNoMultipleAnswers);
    }
}

}  // namespace
}  // namespace banks
