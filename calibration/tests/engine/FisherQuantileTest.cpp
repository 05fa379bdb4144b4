#include "calibration/engine/FisherQuantile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FisherQuantile, IncompleteBetaMatchesClosedForms) {
    struct Case {
        double a, b, x, expected;
    };
    const Case cases[] = {
        {1.0, 1.0, 0.3, 0.3},                               // uniform
        {2.5, 1.0, 0.6, std::pow(0.6, 2.5)},                 // I_x(a, 1) = x^a
        {1.0, 3.0, 0.2, 1.0 - std::pow(0.8, 3.0)},           // I_x(1, b) = 1 - (1 - x)^b
        {7.0, 7.0, 0.5, 0.5},                                // symmetric
        {0.5, 0.5, 0.25, 2.0 / M_PI * std::asin(std::sqrt(0.25))}, // arcsine
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fisher::IncompleteBeta(c.a, c.b, c.x), c.expected, 1e-12) << c.a << " " << c.b << " " << c.x;
    // Symmetry I_x(a, b) = 1 - I_{1-x}(b, a) on both sides of the switch.
    for (const double x : {0.05, 0.4, 0.7, 0.95})
        EXPECT_NEAR(fisher::IncompleteBeta(40.0, 3.0, x) + fisher::IncompleteBeta(3.0, 40.0, 1.0 - x), 1.0, 1e-12);
    EXPECT_EQ(fisher::IncompleteBeta(2.0, 3.0, 0.0), 0.0);
    EXPECT_EQ(fisher::IncompleteBeta(2.0, 3.0, 1.0), 1.0);
    EXPECT_TRUE(std::isnan(fisher::IncompleteBeta(0.0, 3.0, 0.5)));
}

TEST(FisherQuantile, QuantilesMatchTheTables) {
    struct Case {
        double q, d, p, expected, tolerance;
    };
    // Printed tables of F, four figures.
    const Case cases[] = {
        {1.0, 1.0, 0.99, 4052.18, 0.5},  {3.0, 13.0, 0.99, 5.739, 0.001}, {2.0, 5.0, 0.95, 5.786, 0.001},
        {4.0, 2.0, 0.99, 99.25, 0.01},   {1.0, 10.0, 0.95, 4.965, 0.001}, {5.0, 20.0, 0.99, 4.103, 0.001},
        {10.0, 60.0, 0.99, 2.632, 0.001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fisher::Quantile(c.q, c.d, c.p), c.expected, c.tolerance) << c.q << " " << c.d;
    // Many spare residuals: q F tends to the chi-square quantile of q (11.345
    // at 99 % for 3).
    EXPECT_NEAR(3.0 * fisher::Quantile(3.0, 1e7, 0.99), 11.345, 0.002);
    for (const double bad : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(std::isnan(fisher::Quantile(bad, 5.0, 0.99)));
    EXPECT_TRUE(std::isnan(fisher::Quantile(3.0, 5.0, 1.0)));
}

} // namespace
