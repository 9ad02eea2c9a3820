/*
 * Pins the text FormatGeneralNumber gives for a double, and the percentage ShareText makes of two
 * counts with the same separators.
 */
#include "journal/general_number.h"

#include <gtest/gtest.h>

namespace journal {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(GeneralNumberTest, FifteenSignificantDigitsInPlainDecimalNotation) {
    // At most fifteen digits count from the first nonzero one, so leading zeros are free: 1/3 *
    // 1e-5 has five zeros after the comma and then fifteen threes. Large values are padded with
    // zeros, not given an exponent.
    const NumberCase cases[] = {
        {2.0 / 3.0 * 100.0, "66,6666666666667"},
        {1.0 / 7.0 * 100.0, "14,2857142857143"},
        {1.0 / 12.0 * 100.0, "8,33333333333333"},
        {37.5, "37,5"},
        {100.0, "100"},
        {0.0, "0"},
        {1.0 / 40000.0 * 100.0, "0,0025"},
        {1e-7, "0,0000001"},
        {1.0 / 3.0 * 1e-5, "0,00000333333333333333"},
        {123456789012345678.0, "123456789012346000"},
        {-2.5, "-2,5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneralNumber(c.value, QStringLiteral(",")), QString::fromUtf8(c.text))
            << c.text;
    }
}

TEST(GeneralNumberTest, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(FormatGeneralNumber(37.5, QStringLiteral(".")), QStringLiteral("37.5"));
    EXPECT_EQ(FormatGeneralNumber(100.0, QStringLiteral(".")), QStringLiteral("100"));
}

// Counts are right and wrong, so 2 and 1 make 66,6666666666667. Its first five characters,
// separator included, are kept without rounding: 66,66 and not 66,67.
TEST(GeneralNumberTest, ShareIsCutToFiveCharactersAndAPercentSign) {
    EXPECT_EQ(ShareText(2, 1, QStringLiteral(",")), QStringLiteral("66,66%"));
    EXPECT_EQ(ShareText(1, 0, QStringLiteral(",")), QStringLiteral("100%"));
    EXPECT_EQ(ShareText(0, 3, QStringLiteral(",")), QStringLiteral("0%"));
    EXPECT_EQ(ShareText(1, 7, QStringLiteral(".")), QStringLiteral("12.5%"));
}

}  // namespace
}  // namespace journal
