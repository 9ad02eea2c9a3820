#include "report/f_distribution.h"

#include <cmath>

namespace report {

namespace {

// The continued fraction of I_x(a, b) by the modified Lentz method. It needs
// about √max(a, b) terms: a few thousand for a class of 100,000 attempts.
double BetaFraction(double x, double a, double b) {
    constexpr int MostTerms = 1000000;
    constexpr double Precision = 1e-16;
    constexpr double Tiny = 1e-300;
    double c = 1;
    double d = 1 - (a + b) * x / (a + 1);
    if (std::abs(d) < Tiny) d = Tiny;
    d = 1 / d;
    double fraction = d;
    for (int m = 1; m <= MostTerms; ++m) {
        const double twoM = 2.0 * m;
        // The even step, then the odd one.
        double term = m * (b - m) * x / ((a + twoM - 1) * (a + twoM));
        d = 1 + term * d;
        if (std::abs(d) < Tiny) d = Tiny;
        c = 1 + term / c;
        if (std::abs(c) < Tiny) c = Tiny;
        d = 1 / d;
        fraction *= d * c;
        term = -(a + m) * (a + b + m) * x / ((a + twoM) * (a + twoM + 1));
        d = 1 + term * d;
        if (std::abs(d) < Tiny) d = Tiny;
        c = 1 + term / c;
        if (std::abs(c) < Tiny) c = Tiny;
        d = 1 / d;
        const double step = d * c;
        fraction *= step;
        if (std::abs(step - 1) < Precision) break;
    }
    return fraction;
}

}  // namespace

double RegularizedBeta(double x, double a, double b) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double logBeta = std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
    const double front = std::exp(a * std::log(x) + b * std::log1p(-x) - logBeta);
    // The fraction converges fast below the mean; above it, by symmetry.
    if (x < (a + 1) / (a + b + 2)) return front * BetaFraction(x, a, b) / a;
    return 1 - front * BetaFraction(1 - x, b, a) / b;
}

double FQuantile(double probability, double d1, double d2) {
    // F = (d2 / d1) · x / (1 - x) where I_x(d1/2, d2/2) is the probability;
    // x is found by halving its interval down to adjacent doubles, which
    // gives it to the last digit and never fails to converge.
    double low = 0;
    double high = 1;
    for (;;) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high) break;
        (RegularizedBeta(middle, d1 / 2, d2 / 2) < probability ? low : high) = middle;
    }
    const double x = low + (high - low) / 2;
    return d2 / d1 * x / (1 - x);
}

}  // namespace report
