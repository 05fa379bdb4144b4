// Quantiles of Fisher's F distribution, for the tests that ask whether
// more unknowns lower the residuals beyond what the noise would: with few
// spare residuals their noise estimate is itself loose, which a
// chi-square bound leaves out.
#pragma once

namespace fisher {

// The regularised incomplete beta function I_x(a, b), a, b > 0.
double IncompleteBeta(double a, double b, double x);

// The F value below which a share p of F(q, d) lies; q, d > 0 and
// 0 < p < 1, else NaN.
double Quantile(double q, double d, double p);

} // namespace fisher
