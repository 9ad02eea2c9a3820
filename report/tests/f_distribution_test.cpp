// The F distribution's quantiles beside R's (R 4.2, printed with 17 digits),
// from a pair of small samples to a class of 100,000 attempts of a
// 100-question test, the largest degrees of freedom the report meets. Above
// 400,000 degrees of freedom in the denominator R's qf takes the chi-square
// quantile instead (off by about 1e-4 there); those rows are R's pf solved
// by uniroot(tol = 1e-15), the exact quantile, which the report uses.
#include "report/f_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace report {
namespace {

struct QuantileCase {
    double probability, d1, d2, r;
};

class FQuantileTest : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(FQuantileTest, AgreesWithR) {
    const QuantileCase& c = GetParam();
    EXPECT_NEAR(FQuantile(c.probability, c.d1, c.d2), c.r, 1e-10 * c.r);
}

INSTANTIATE_TEST_SUITE_P(R, FQuantileTest,
                         ::testing::Values(QuantileCase{0.975, 5, 20, 3.2890558456804069},
                                           QuantileCase{0.025, 5, 20, 0.15801394834141025},
                                           QuantileCase{0.975, 1, 1, 647.78901147784404},
                                           QuantileCase{0.025, 1, 1, 0.0015437125086741332},
                                           QuantileCase{0.5, 3, 7, 0.87094425318728519},
                                           QuantileCase{0.975, 99, 1881, 1.3079553084493387},
                                           QuantileCase{0.025, 99, 1881, 0.73644547877585675},
                                           QuantileCase{0.975, 9999, 989901, 1.0280539955411383},
                                           QuantileCase{0.025, 9999, 989901, 0.97233659388978033},
                                           QuantileCase{0.975, 99999, 9899901, 1.0088289421012482},
                                           QuantileCase{0.025, 99999, 9899901, 0.99121011377375234},
                                           QuantileCase{0.975, 2, 2, 38.999999999999964},
                                           QuantileCase{0.99, 10, 3, 27.2287341214743},
                                           QuantileCase{0.001, 4, 50, 0.022280067904878464}));

TEST(RegularizedBetaTest, HasItsClosedFormsAndBounds) {
    // I_x(1, b) = 1 - (1 - x)^b; I_x(a, 1) = x^a.
    EXPECT_NEAR(RegularizedBeta(0.3, 1, 4), 1 - std::pow(0.7, 4), 1e-15);
    EXPECT_NEAR(RegularizedBeta(0.6, 3, 1), std::pow(0.6, 3), 1e-15);
    EXPECT_EQ(RegularizedBeta(0, 2, 3), 0);
    EXPECT_EQ(RegularizedBeta(1, 2, 3), 1);
}

}  // namespace
}  // namespace report
