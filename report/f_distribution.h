// The quantiles of Fisher's F distribution, for the confidence interval of
// KR-20. A small implementation of our own rather than a library: Qt has no
// statistics, the project takes no Boost, and GSL's licence (GPL) would bind
// the programs that link the report.
#pragma once

namespace report {

// The regularized incomplete beta function I_x(a, b), for a, b > 0.
double RegularizedBeta(double x, double a, double b);

// The value below which the F distribution with (d1, d2) degrees of freedom
// falls with the given probability, for 0 < probability < 1 and d1, d2 > 0.
// It is exact where R's qf, above 400,000 degrees of freedom in d2, takes
// the chi-square quantile (which is off by about 1e-4 relative there).
double FQuantile(double probability, double d1, double d2);

}  // namespace report
