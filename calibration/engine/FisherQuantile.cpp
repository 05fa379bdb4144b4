#include "calibration/engine/FisherQuantile.h"

#include <cmath>
#include <limits>

namespace fisher {

namespace {

// The continued fraction of the incomplete beta function (modified Lentz),
// which converges quickly for x below (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    constexpr double kTiny = 1e-300;
    constexpr double kEpsilon = 1e-15;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
        c = 1.0 + aa / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
        c = 1.0 + aa / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < kEpsilon)
            break;
    }
    return h;
}

} // namespace

double IncompleteBeta(double a, double b, double x) {
    if (!(a > 0.0) || !(b > 0.0) || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * BetaFraction(a, b, x) / a;
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

double Quantile(double q, double d, double p) {
    if (!(q > 0.0) || !(d > 0.0) || !(p > 0.0) || !(p < 1.0) || !std::isfinite(q) || !std::isfinite(d))
        return std::numeric_limits<double>::quiet_NaN();
    // F = d t / (q (1 - t)) where t = q F / (q F + d) follows a beta
    // distribution: bisection on t, whose share grows with it.
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 200 && high - low > 1e-15; ++i) {
        const double t = 0.5 * (low + high);
        (IncompleteBeta(0.5 * q, 0.5 * d, t) < p ? low : high) = t;
    }
    const double t = 0.5 * (low + high);
    return d * t / (q * (1.0 - t));
}

} // namespace fisher
